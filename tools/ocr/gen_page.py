#!/usr/bin/python3
"""The puzzle picture generator with --page: the clue among what a newspaper prints around it.

The conditions and the clue's rendering are the shared generator's (../shared/ocr/gen.py beside
the project, or the folder named by CLUEWRIGHT_OCR_GENERATOR); this draws the page around it:
heading, date, byline, puzzle number, author line, yesterday's answer, copyright and prose.
usage: /usr/bin/python3 tools/ocr/gen_page.py OUTDIR --n 40 --seed N [--page]
Without --page it only runs the shared generator.
"""
import argparse, glob, json, os, random, sys

sys.path.insert(0, os.environ.get("CLUEWRIGHT_OCR_GENERATOR", os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "ocr")))
import gen  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

HEADINGS = ["CRYPTOQUIP", "Cryptoquip", "CRYPTOGRAM", "CELEBRITY CIPHER", "DAILY CRYPTOQUOTE"]
BYLINES = ["By Ellen Marsh", "By Walter Quince", "By the Puzzle Desk", "Edited by Tom Avery",
           "Puzzle by Nora Hale"]
LABELS = ["Last puzzle", "Yesterday's Cryptoquip", "Yesterday's answer"]
PRESS = ["Harbor Puzzle Service", "Lakeside Press Syndicate", "Northfield Features"]
AUTHORS = ["UNKNOWN", "A WISE TEACHER", "MARK TWAIN", "OSCAR WILDE", "ANONYMOUS"]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
DAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]

PAGE = {}  # the page being drawn: what render() puts around the clue


def date(rnd):
    month, day, year = rnd.randrange(12), rnd.randint(1, 28), rnd.randint(1999, 2026)
    form = rnd.randrange(3)
    if form == 0:
        return f"{MONTHS[month]} {day}, {year}"
    if form == 1:
        return f"{rnd.choice(DAYS)}, {MONTHS[month]} {day}, {year}"
    return f"{rnd.choice(DAYS)[:3]}., {MONTHS[month][:3]}. {day}"


def wrap_pixels(text, font, width):
    lines, cur = [], ""
    for w in text.split():
        trial = (cur + " " + w) if cur else w
        if cur and font.getlength(trial) > width:
            lines.append(cur)
            cur = w
        else:
            cur = trial
    if cur:
        lines.append(cur)
    return lines


def page_render(cipher_lines, hint, font_bold, font_reg, size, margin, ink=0, paper=255,
                spacing=0.45):
    p = PAGE
    fb = ImageFont.truetype(font_bold, size)
    fr = ImageFont.truetype(font_reg, int(size * 0.8))
    fs = ImageFont.truetype(font_reg, int(size * 0.7))
    fc = ImageFont.truetype(font_reg, int(size * 0.6))
    fh = ImageFont.truetype(font_bold, int(size * p["heading_rel"]))
    clue_w = max(fb.getlength(l) for l in cipher_lines)
    rows = []  # (text, font, align, height before, line height)
    rows.append((p["heading"], fh, p["heading_align"], 0, int(size * p["heading_rel"] * 1.3)))
    for k in ("date", "byline", "number"):
        if k in p:
            rows.append((p[k], fs, "centre", int(size * 0.15), int(size * 1.05)))
    first = True
    for l in cipher_lines:
        rows.append((l, fb, "left", int(size * 0.4) if first else 0, int(size * 1.45)))
        first = False
    if "author" in p:
        rows.append(("- " + p["author_cipher"], fb, "right", 0, int(size * 1.45)))
    rows.append((hint, fr, "left", int(size * 0.1), int(size * 1.2)))
    if "yesterday" in p:
        for i, l in enumerate(wrap_pixels(p["yesterday"], fr, max(clue_w, 16 * size))):
            rows.append((l, fr, "left", int(size * 0.4) if i == 0 else 0, int(size * 1.15)))
    if "copyright" in p:
        rows.append((p["copyright"], fc, "left", int(size * 0.3), int(size * 1.0)))
    if "prose" in p:
        for i, l in enumerate(p["prose"]):
            rows.append((l, fr, "left", int(size * 1.0) if i == 0 else 0, int(size * 1.15)))
    W = int(max(f.getlength(t) for t, f, *_ in rows) + 2 * margin)
    H = int(2 * margin + sum(b + h for *_, b, h in rows))
    img = Image.new("L", (W, H), paper)
    d = ImageDraw.Draw(img)
    y = margin
    for text, font, align, before, height in rows:
        y += before
        w = font.getlength(text)
        x = margin if align == "left" else (W - margin - w if align == "right" else (W - w) / 2)
        d.text((x, y), text, font=font, fill=ink)
        y += height
    return img


def make_page(rnd, extra, plain_cipher):
    p = {"heading": rnd.choice(HEADINGS), "heading_rel": rnd.uniform(1.5, 2.1),
         "heading_align": rnd.choice(["left", "centre"])}
    if rnd.random() < 0.7:
        p["date"] = date(rnd)
    if rnd.random() < 0.5:
        p["byline"] = rnd.choice(BYLINES)
    if rnd.random() < 0.3:
        p["number"] = f"No. {rnd.randint(1000, 8000)}"
    if rnd.random() < 0.18:
        author = rnd.choice(AUTHORS)
        p["author"] = author
        p["author_cipher"] = "".join(plain_cipher.get(c, c) for c in author)
    if rnd.random() < 0.6:
        text = extra.pop()
        p["yesterday"] = f"{rnd.choice(LABELS)}: " + (text.upper() if rnd.random() < 0.5 else text)
    if rnd.random() < 0.45:
        p["copyright"] = f"\u00a9 {rnd.randint(2001, 2026)} {rnd.choice(PRESS)}"
    if rnd.random() < 0.35:
        text = " ".join(extra.pop() for _ in range(3))
        words = text.split()
        width = rnd.randint(38, 66)
        lines, cur = [], ""
        for w in words:
            if cur and len(cur) + 1 + len(w) > width:
                lines.append(cur)
                cur = w
                if len(lines) == 3:
                    break
            else:
                cur = (cur + " " + w) if cur else w
        if len(lines) < 3 and cur:
            lines.append(cur)
        p["prose"] = lines[:3]
    return p


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--n", type=int, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--page", action="store_true")
    args = ap.parse_args()
    if not args.page:
        sys.argv = [sys.argv[0], args.out, "--n", str(args.n), "--seed", str(args.seed)]
        return gen.main()
    rnd = random.Random(args.seed)
    nprng = gen.np.random.default_rng(args.seed)
    pool = gen.sentences(sorted(glob.glob("/usr/share/games/fortunes/*")), rnd)
    sents, extra = pool[: args.n], pool[args.n:]
    page_rnd = random.Random(args.seed * 7919 + 1)
    page_rnd.shuffle(extra)
    gen.render = page_render
    os.makedirs(args.out, exist_ok=True)
    conds = {"screen": gen.cond_screen, "scan": gen.cond_scan, "photo": gen.cond_photo,
             "news": gen.cond_news}
    for c in conds:
        os.makedirs(os.path.join(args.out, c), exist_ok=True)
    with open(os.path.join(args.out, "truth.jsonl"), "w") as tf:
        for i, s in enumerate(sents):
            plain = s.upper()
            key = gen.derangement(rnd)
            page = make_page(page_rnd, extra, key)
            if "author" in page:
                plain += " - " + page["author"]
            cipher = "".join(key.get(ch, ch) for ch in plain)
            body = cipher.split(" - ")[0] if "author" in page else cipher
            letters = sorted({ch for ch in cipher if ch.isalpha()})
            hc = rnd.choice(letters)
            hp = {v: k for k, v in key.items()}[hc]
            hint = f"Today's Cryptoquip clue: {hc} equals {hp}"
            nl = 3 if len(body) < 85 else 4
            lines = gen.wrap(body, nl)
            fb, fr = gen.FONTS[i % len(gen.FONTS)]
            rec = dict(id=f"{i:03d}", plain=plain, cipher=cipher, lines=lines, hint_cipher=hc,
                       hint_plain=hp, hint=hint, font=os.path.basename(fb), page=page)
            tf.write(json.dumps(rec) + "\n")
            PAGE.clear()
            PAGE.update(page)
            for c, fn in conds.items():
                im, ext = fn(lines, hint, fb, fr, rnd) if c == "screen" else \
                    fn(lines, hint, fb, fr, rnd, nprng)
                p = os.path.join(args.out, c, f"{i:03d}.{ext}")
                if ext == "jpg":
                    im.save(p, "JPEG", quality=60)
                else:
                    im.save(p)
    print(f"wrote {args.n} clues x {len(conds)} conditions to {args.out}")


if __name__ == "__main__":
    main()
