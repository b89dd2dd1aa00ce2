#!/usr/bin/env python3
"""The translations' coverage check (tools/update-translations --check) on catalogs made from the
real template: a complete catalog passes, and each way a catalog can fall short fails with its
entry named."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "update-translations")


def entries(template):
    """The template's entries as text blocks, the header first."""
    with open(template, encoding="utf-8") as f:
        return f.read().strip("\n").split("\n\n")


def translated(block):
    """The block with its English as its translation ("Play" -> "[Play]"), placeholders kept."""
    lines = block.split("\n")
    at = next(i for i, l in enumerate(lines) if l.startswith("msgid "))
    end = next(i for i, l in enumerate(lines) if l.startswith("msgstr "))
    english = lines[at:end]
    english[0] = english[0].replace("msgid ", "msgstr ", 1)
    return "\n".join(lines[:end] + english + lines[end + 1:])


def broken(block):
    """The block with the first placeholder of its translation turned into another kind."""
    english, _, words = block.partition("\nmsgstr ")
    return english + "\nmsgstr " + re.sub(r"%s", "%d", words, count=1)


def run(po, game=None):
    args = [sys.executable, TOOL, "--check"] + ([game] if game else []) + ["--po", po]
    r = subprocess.run(args, capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def write_catalog(po, blocks):
    with open(os.path.join(po, "xx.po"), "w", encoding="utf-8") as f:
        f.write("\n\n".join(blocks) + "\n")


def main():
    failures = []

    def expect(what, cond, output):
        if not cond:
            failures.append(f"{what}:\n{output}")

    with tempfile.TemporaryDirectory() as d:
        po = os.path.join(d, "po")
        os.makedirs(po)
        template = os.path.join(po, "zindles-genius.pot")
        shutil.copy(os.path.join(ROOT, "po", "zindles-genius.pot"), template)
        blocks = entries(template)
        header, body = blocks[0], [translated(b) for b in blocks[1:]]
        header = header.replace('"Language: \\n"', '"Language: xx\\n"')

        # No catalog: nothing shipped, nothing missing.
        code, out = run(po)
        expect("the template alone passes", code == 0, out)

        write_catalog(po, [header] + body)
        code, out = run(po)
        expect("a complete catalog passes", code == 0, out)
        # msgmerge keeps entries the template dropped at the end, commented out: the last real entry
        # before them is still there and translated.
        write_catalog(po, [header] + body + ['#~ msgid "An old word"\n#~ msgstr "Un vieux mot"'])
        code, out = run(po)
        expect("old entries after the last one leave it translated", code == 0, out)

        def english_of(block):
            return re.search(r'^msgid "(.*)"$', block, re.M).group(1)

        plain = next(i for i, b in enumerate(body) if english_of(b) and "%" not in b)
        formatted = next(i for i, b in enumerate(body) if "c-format" in b)
        cases = [
            ("a removed entry", body[:plain] + body[plain + 1:], "is missing"),
            ("a fuzzy entry", body[:plain] + ["#, fuzzy\n" + body[plain]] + body[plain + 1:], "is fuzzy"),
            ("an untranslated entry",
             body[:plain] + [blocks[1 + plain]] + body[plain + 1:], "is untranslated"),
            ("a broken placeholder", body[:formatted] + [broken(body[formatted])] + body[formatted + 1:],
             "placeholders"),
        ]
        for what, changed, said in cases:
            write_catalog(po, [header] + changed)
            code, out = run(po)
            expect(f"{what} fails", code == 1 and said in out, out)
        # A flag belongs to the entry it stands before, not to the one before it.
        write_catalog(po, [header] + cases[1][1])
        code, out = run(po)
        expect("the fuzzy entry is the one named", f'"{english_of(body[plain])[:60]}" is fuzzy' in out, out)
        # The entry is named in the message.
        write_catalog(po, [header] + cases[0][1])
        code, out = run(po)
        name = english_of(body[plain])[:40]
        expect("the missing entry is named", name in out, out)

        # With the built game folder: every spoken line needs its sound in the language's folder.
        write_catalog(po, [header] + body)
        game = os.path.join(d, "game")
        os.makedirs(game)
        code, out = run(po, game)
        expect("a spoken line without its sound fails", code == 1 and "has no sound" in out, out)
        with open(template, encoding="utf-8") as f:
            spoken = re.findall(r"^#\. spoken: (.*)$", f.read(), re.M)
        for sound in spoken:
            path = os.path.join(game, "Languages", "xx", sound + ".wma")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            for name in (path, path + ".say"):
                open(name, "w").close()
        code, out = run(po, game)
        expect("every spoken line with its sound passes", code == 0, out)

        # A template that no longer matches the code and content.
        with open(template, "a", encoding="utf-8") as f:
            f.write('\nmsgid "A word nobody uses"\nmsgstr ""\n')
        code, out = run(po)
        expect("an old template fails", code == 1 and "out of date" in out, out)

    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    print(f"{'FAIL' if failures else 'ok'}: translations check")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
