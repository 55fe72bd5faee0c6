#!/usr/bin/env python3
"""Seeded random cases through norquill-calc, for comparing two builds.

Runs COUNT wind-glass and member cases (vertical and horizontal, usable and
refused inputs, profiles given cell by cell or as a database row) through
the given norquill-calc and stores, per case, the report file, stdout,
stderr and the exit status under OUT/NNNNN/. Two runs with the same seed
against two builds are compared with `diff -r`:

    random_cases.py --calc /tmp/before/cli/norquill-calc --out /tmp/a
    random_cases.py --calc build/cli/norquill-calc --out /tmp/b
    diff -r /tmp/a /tmp/b && echo same

Or in one step, with --against OTHER_CALC: both builds run the same cases
and the first differing cases are shown.

Run by hand; not part of ctest.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

TERRAINS = ["A类", "B类", "C类", "D类"]
GLASSES = ["单片玻璃", "中空玻璃", "夹层玻璃"]
PANES = ["浮法玻璃", "钢化玻璃"]
THICKNESSES = ["4", "5", "6", "8", "10", "12"]
ODD_TEXTS = ["", " ", "abc", "1,5", "-0", "0", "1e40", "-1e40", "nan", "inf", "1.2.3",
             "12abc", " 7 ", "+3", "1e-30", "０", "1.5e", "--2", "٣"]


def number(rng, low, high, digits=3):
    """A plain number text in [low, high] with up to `digits` decimals."""
    value = rng.uniform(low, high)
    places = rng.randint(0, digits)
    return f"{value:.{places}f}"


def maybe_odd(rng, text, odd_rate):
    """The text, or with probability odd_rate an odd text or a sign flip."""
    if rng.random() >= odd_rate:
        return text
    if rng.random() < 0.3:
        return "-" + text
    return rng.choice(ODD_TEXTS)


def wind_glass_case(rng, odd):
    args = ["wind-glass",
            "--pressure", maybe_odd(rng, number(rng, 100, 1500, 1), odd),
            "--shape", maybe_odd(rng, number(rng, 0.5, 2.5, 2), odd),
            "--height", maybe_odd(rng, number(rng, 1, 300, 1), odd),
            "--width", maybe_odd(rng, number(rng, 200, 3000, 0), odd),
            "--glass-height", maybe_odd(rng, number(rng, 200, 3500, 0), odd)]
    optional = [
        ("--terrain", lambda: rng.choice(TERRAINS) if rng.random() > odd / 2 else "E类"),
        ("--min075", lambda: rng.choice(["0", "1"])),
        ("--min100", lambda: rng.choice(["0", "1"])),
        ("--glass", lambda: rng.choice(GLASSES) if rng.random() > odd / 2 else "玻璃"),
        ("--outer-type", lambda: rng.choice(PANES) if rng.random() > odd / 2 else "夹丝玻璃"),
        ("--outer-thickness", lambda: maybe_odd(rng, rng.choice(THICKNESSES), odd / 2)),
        ("--inner-thickness", lambda: maybe_odd(rng, rng.choice(THICKNESSES), odd / 2)),
    ]
    for name, make in optional:
        if rng.random() < 0.8:
            args += [name, make()]
    if rng.random() < 0.3:
        args += ["--edition", "2012"]
        if rng.random() < 0.5:
            args += ["--internal", rng.choice(["0", "1"])]
        if rng.random() < 0.3:
            args += ["--inner-type", rng.choice(PANES)]
    if rng.random() < 0.15:
        args += ["--json"]
    return args, "fy.qvr"


def profile_cells(rng, odd):
    return ["--lb", rng.choice(["铝合金", "塑钢", "钢"]),
            "--xl", rng.choice(["60系列", "50系列", "6063-T5 矩形管"]),
            "--dh", rng.choice(["LC-6001", "SG-38", "80×50×2.0"]),
            "--E", maybe_odd(rng, rng.choice(["70000", "206000", "2060000"]), odd / 2),
            "--fa", maybe_odd(rng, number(rng, 50, 300, 1), odd / 2),
            "--Ix", maybe_odd(rng, number(rng, 1, 300, 3), odd / 2),
            "--Wx", maybe_odd(rng, number(rng, 1, 60, 3), odd / 2),
            "--tau", maybe_odd(rng, number(rng, 10, 180, 1), odd / 2),
            "--t", maybe_odd(rng, number(rng, 0.8, 6, 2), odd / 2),
            "--Ss", maybe_odd(rng, number(rng, 1, 40, 3), odd / 2)]


def member_case(rng, odd):
    if rng.random() < 0.3:
        # The 2012 edition takes the site's wind options instead of Wk.
        args = ["member", "--edition", "2012",
                "--pressure", maybe_odd(rng, number(rng, 100, 1500, 1), odd / 2),
                "--shape", maybe_odd(rng, number(rng, 0.5, 2.5, 2), odd / 2),
                "--height", maybe_odd(rng, number(rng, 1, 300, 1), odd / 2)]
        for name, values in [("--terrain", TERRAINS), ("--glass", GLASSES),
                             ("--limit", ["jgj214", "jgj102"]), ("--internal", ["0", "1"]),
                             ("--min075", ["0", "1"]), ("--min100", ["0", "1"])]:
            if rng.random() < 0.5:
                args += [name, rng.choice(values)]
    else:
        args = ["member", "--wk", maybe_odd(rng, number(rng, 0.3, 5, 3), odd / 2)]
    if rng.random() < 0.15:
        args += ["--json"]
    # Widths below and above the length, and equal ones, for both load shapes.
    length = number(rng, 300, 4000, 0)
    def dim():
        pick = rng.random()
        if pick < 0.15:
            return length
        if pick < 0.25:
            return str(int(float(length)) * 2)
        return number(rng, 100, 4500, 0)
    if rng.random() < 0.5:
        args += ["--vertical", "--wsk1", maybe_odd(rng, dim(), odd),
                 "--wsk2", maybe_odd(rng, dim(), odd), "--hsk", maybe_odd(rng, length, odd)]
    else:
        hsk = dim()
        hsl = number(rng, 0, float(hsk) if rng.random() < 0.8 else 5000, 0)
        if rng.random() < 0.1:
            hsl = hsk
        args += ["--horizontal", "--wsk", maybe_odd(rng, length, odd),
                 "--hsk", maybe_odd(rng, hsk, odd), "--hsk1", maybe_odd(rng, hsl, odd)]
    if rng.random() < 0.25:
        args += ["--profile-id", str(rng.randint(0, 12))]
    else:
        args += profile_cells(rng, odd)
    return args, "gj.qvr"


def make_cases(seed, count, odd):
    rng = random.Random(seed)
    cases = []
    for _ in range(count):
        make = wind_glass_case if rng.random() < 0.5 else member_case
        cases.append(make(rng, odd))
    return cases


def run_case(calc, out_root, data_home, index, case):
    args, report = case
    folder = os.path.join(out_root, f"{index:05d}")
    os.makedirs(folder, exist_ok=True)
    work = tempfile.mkdtemp(prefix="case-", dir=out_root)
    env = dict(os.environ, XDG_DATA_HOME=data_home, LC_ALL="C.UTF-8")
    done = subprocess.run([calc, args[0], "--out", work] + args[1:], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    with open(os.path.join(folder, "args"), "w", encoding="utf-8") as f:
        f.write("\n".join(args) + "\n")
    with open(os.path.join(folder, "stdout"), "wb") as f:
        f.write(done.stdout)
    with open(os.path.join(folder, "stderr"), "wb") as f:
        f.write(done.stderr)
    with open(os.path.join(folder, "status"), "w") as f:
        f.write(f"{done.returncode}\n")
    written = os.path.join(work, report)
    if os.path.exists(written):
        shutil.move(written, os.path.join(folder, report))
    shutil.rmtree(work)


def run_all(calc, out_root, cases, jobs):
    os.makedirs(out_root, exist_ok=True)
    # One application directory (and so one shipped database) per run.
    data_home = tempfile.mkdtemp(prefix="xdg-")
    try:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            futures = [pool.submit(run_case, calc, out_root, data_home, i, case)
                       for i, case in enumerate(cases)]
            for future in futures:
                future.result()
    finally:
        shutil.rmtree(data_home)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--calc", required=True, help="path of norquill-calc")
    parser.add_argument("--out", required=True, help="folder for the case results")
    parser.add_argument("--against", help="a second norquill-calc to compare with")
    parser.add_argument("--seed", type=int, default=20261220)
    parser.add_argument("--count", type=int, default=4000)
    parser.add_argument("--odd", type=float, default=0.08,
                        help="share of boxes given an odd text (default 0.08)")
    parser.add_argument("--jobs", type=int, default=4)
    opts = parser.parse_args()

    cases = make_cases(opts.seed, opts.count, opts.odd)
    # The database row cases need the shipped database created once first.
    first = os.path.join(opts.out, "a" if opts.against else "")
    run_all(opts.calc, first, cases, opts.jobs)
    statuses = [open(os.path.join(first, f"{i:05d}", "status")).read().strip()
                for i in range(len(cases))]
    summary = {s: statuses.count(s) for s in sorted(set(statuses))}
    print(f"{len(cases)} cases, exit statuses: {summary}")
    if not opts.against:
        return 0
    second = os.path.join(opts.out, "b")
    run_all(opts.against, second, cases, opts.jobs)
    diff = subprocess.run(["diff", "-rq", first, second], stdout=subprocess.PIPE, text=True)
    if diff.returncode == 0:
        print("no difference")
        return 0
    lines = diff.stdout.splitlines()
    print(f"{len(lines)} differing files; the first:")
    for line in lines[:10]:
        print("  " + line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
