#!/usr/bin/env python3
"""Writes a PAF 2.1 GEDCOM file at the import's limits: 13000 individuals and
7000 families (times SCALE), with dates, places, occupations, reference
numbers and notes; every 25th person has 8 note lines, so message text files
are written too. Deterministic. Usage: gen_paf21.py OUT.GED [SCALE]"""
import sys

MONTHS = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()
TOWNS = ["Leeds,Yorkshire,England", "Boston,Suffolk,Massachusetts", "York,,England",
         "Springfield,Sangamon County,Illinois,USA", "Dublin,Ireland", "Bergen,Hordaland,Norway"]
GIVEN = ["William", "Mary Ann", "John", "Elizabeth", "Thomas", "Sarah", "James", "Margaret"]
SURNAMES = ["Hartley", "Smith", "Van Buren", "Jones", "O'Neill", "Larsen", "Brown", "Taylor"]


def date(n):
    return f"{n % 28 + 1} {MONTHS[n % 12]} {1700 + n % 300}"


def main():
    out_path = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    people = int(13000 * scale)
    families = int(7000 * scale)
    first_marriages = families * 6 // 7  # the rest are second marriages
    lines = ["0 HEAD", "1 SOUR PAF", "2 VERS 2.1", "1 DEST PAF", "1 CHAR ASCII", "0 @S1@ SUBM",
             "1 NAME Benchmark"]
    husbands, wives, children = {}, {}, {}
    for f in range(1, families + 1):
        if f <= first_marriages:
            husbands[f], wives[f] = f, first_marriages + f
        else:
            husbands[f], wives[f] = f - first_marriages, 2 * first_marriages + f - first_marriages
    for p in range(1, people + 1):
        children.setdefault((p * 7) % families + 1, []).append(p)
    spouse_of, sex = {}, {}
    for f in range(1, families + 1):
        for p, s in ((husbands[f], "M"), (wives[f], "F")):
            if p <= people:
                spouse_of.setdefault(p, []).append(f)
                sex[p] = s
    for p in range(1, people + 1):
        lines += [f"0 @I{p}@ INDI",
                  f"1 NAME {GIVEN[p % 8]} /{SURNAMES[(p // 8) % 8]}/",
                  f"1 SEX {sex.get(p, 'MF'[p % 2])}",
                  "1 BIRT", f"2 DATE {date(p)}", f"2 PLAC {TOWNS[p % 6]}"]
        if p % 4 == 0:
            lines += ["1 DEAT", f"2 DATE {date(p + 11)}", f"2 PLAC {TOWNS[(p + 1) % 6]}"]
        if p % 8 == 0:
            lines += ["1 BURI", f"2 PLAC {TOWNS[(p + 2) % 6]}"]
        lines += [f"1 OCCU {['Farmer', 'Weaver', 'Minister', 'Clerk'][p % 4]}", f"1 REFN {p}"]
        lines += [f"1 FAMS @F{f}@" for f in spouse_of.get(p, [])]
        lines.append(f"1 FAMC @F{(p * 7) % families + 1}@")
        note_lines = 8 if p % 25 == 0 else p % 2
        if note_lines:
            lines.append(f"1 NOTE Came from {TOWNS[p % 6].split(',')[0]}.")
            lines += [f"2 CONT Note line {k}." for k in range(2, note_lines + 1)]
    for f in range(1, families + 1):
        lines.append(f"0 @F{f}@ FAM")
        if husbands[f] <= people:
            lines.append(f"1 HUSB @I{husbands[f]}@")
        if wives[f] <= people:
            lines.append(f"1 WIFE @I{wives[f]}@")
        lines += ["1 MARR", f"2 DATE {date(f + 25)}", f"2 PLAC {TOWNS[f % 6]}"]
        lines += [f"1 CHIL @I{c}@" for c in children.get(f, [])]
    lines.append("0 TRLR")
    with open(out_path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
