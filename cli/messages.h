#pragma once

#include <cstddef>
#include <string>

#include "input.h"

// What the command says and how it refuses, in one place so every line reads alike.
namespace cluewright::cli {

inline constexpr char kName[] = "cluewright-solve";

// A refusal carried to the one place that prints it, as "cluewright-solve: message", and ends
// the run with its status.
struct Stop {
  int status;
  std::string message;
};

std::string ClueTooLong();

// "1 letter", "3 letters".
std::string Plural(std::size_t n, const char* one, const char* many);

// "Q=t": a cipher letter and the plain letter it stands for.
std::string LetterText(const solver::Hint& letter);

}  // namespace cluewright::cli
