#!/usr/bin/env python3
"""Writes a PAF 2.0 GEDCOM file at the import's limits, for timing the import.

At scale 1: individuals 1-17000 (the largest individual number), families
1-15500 (the largest family number), one note line and one birth place per
person and one marriage place per family (so message and location records stay
under 32767), children in sibling chains of five that a family reaches through
one "1 CHIL", and a "2 OTHE" further marriage after many husbands. A smaller
scale keeps the same shape, for checking that the time grows linearly.

Usage: gen_paf20.py OUT.GED [SCALE]
"""
import sys


def main():
    out_path = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    individuals = max(2, round(17000 * scale))
    families = max(1, round(15500 * scale))
    pairs = individuals // 2  # couple k: individuals 2k-1 and 2k
    children = min(round(15500 * scale), individuals)  # sibling links need new numbers up to 15500
    chain = 5
    child_families = (children + chain - 1) // chain
    first_child_family = families - child_families + 1  # the last families hold the children

    def couple_of(f):
        k = (f - 1) % pairs + 1
        return 2 * k - 1, 2 * k

    # Families of each spouse: a husband names only his first family and gets the
    # second through "2 OTHE"; a wife names both.
    fami = {g: [] for g in range(1, individuals + 1)}
    for f in range(1, families + 1):
        husband, wife = couple_of(f)
        if f <= pairs:
            fami[husband].append(f)
        fami[wife].append(f)

    lines = ["0 HEAD", "1 SOUR PAF", "1 DEST ANSTFILE"]
    for g in range(1, individuals + 1):
        year = 1800 + g % 200
        lines += [f"0 @{g}@INDI", f"1 NAME Given{g} Middle /Surname{g % 997}/",
                  f"1 SEX {'M' if g % 2 else 'F'}", "1 BIRT",
                  f"2 DATE {year:04d}{g % 12 + 1:02d}{g % 28 + 1:02d}",
                  f"2 PLAC Town {g % 500},County {g % 50},State", f"1 RFN {g}"]
        for f in fami[g]:
            lines += ["1 FAMI", f"2 @{f}@"]
        if g <= children:
            lines += ["1 PARE", f"2 @{first_child_family + (g - 1) // chain}@"]
            if g % chain != 0 and g < children:
                lines += ["1 SIBL", f"2 @{g + 1}@"]
        lines += [f"1 NOTE Note line of individual {g}, kept as a message record.", "1 CHEC"]
    for f in range(1, families + 1):
        husband, wife = couple_of(f)
        lines += [f"0 @{f}@FAMI", "1 HUSB", f"2 @{husband}@"]
        if f + pairs <= families:
            lines.append(f"2 OTHE @{f + pairs}@")
        lines += ["1 WIFE", f"2 @{wife}@", "1 MARR", f"2 DATE 19{f % 100:02d}0614",
                  f"2 PLAC Chapel {f % 300},Town {f % 500}"]
        if f >= first_child_family:
            lines += ["1 CHIL", f"2 @{(f - first_child_family) * chain + 1}@"]
        lines.append("1 CHEC")
    lines.append("0 EOF")
    with open(out_path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
