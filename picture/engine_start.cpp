// Linked into the reader program only. At Init the engine loads a table of some thousands of
// letter look-alikes that only its older, non-LSTM recogniser consults, inserting each into a
// sorted list: four fifths of Init's time, 0.1 s of a 0.25 s screenshot, for nothing this program
// uses (what is read came out the same on 240 pictures without it). The library calls it by its
// exported name, so this empty definition takes the place of the library's; should a later
// library bind the call inside itself, this one is just not called and reading gets slower.
namespace tesseract {

class UNICHARSET;

class UnicharAmbigs {
 public:
  void LoadUniversal(const UNICHARSET& encoder_set, UNICHARSET* unicharset);
};

void UnicharAmbigs::LoadUniversal(const UNICHARSET& /*encoder_set*/, UNICHARSET* /*unicharset*/) {}

}  // namespace tesseract
