#!/usr/bin/env python3
"""Extraction benchmark: trasvex against bsdtar -xf and unzip -qo.

Builds one archive of about 175 MB (40 large texts, 8 random 8 MiB files,
3,000 small texts, with folder entries) with Debian's zip, then extracts it
with each program in turn, round after round, every run into a fresh folder,
and reports the median wall time and the peak resident memory of each.
"""

import argparse
import hashlib
import itertools
import os
import random
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

START_DELAY = 0.250  # the installer waits this long after its window shows


def words(rng, vocabulary, weights, size):
    # Lines of words drawn from a fixed vocabulary with Zipf's frequencies:
    # text that deflates about as well as prose does (about 3 to 1).
    out = []
    total = 0
    while total < size:
        line = " ".join(rng.choices(vocabulary, cum_weights=weights, k=rng.randint(6, 16))) + "\n"
        out.append(line)
        total += len(line)
    return "".join(out)[:size].encode()


def write_tree(src, rng, large_text, note_text):
    # Forty large texts, eight random 8 MiB blobs, 3,000 notes in ten folders.
    os.makedirs(os.path.join(src, "textos"))
    os.makedirs(os.path.join(src, "azar"))
    for i in range(40):
        with open(os.path.join(src, "textos", f"texto_{i:02d}.txt"), "wb") as f:
            f.write(large_text())
    for i in range(8):
        with open(os.path.join(src, "azar", f"azar_{i}.bin"), "wb") as f:
            f.write(rng.randbytes(8 * 1024 * 1024))
    for i in range(3000):
        folder = os.path.join(src, "notas", f"grupo_{i % 10:02d}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"nota_{i:04d}.txt"), "wb") as f:
            f.write(note_text())


def make_mixed_tree(src):
    # Texts of about 2.6 MB of random short words; notes of 10 to 500 words.
    rng = random.Random(20261217)
    vocabulary = ["".join(rng.choices("abcdefghijklmnopqrstuvwxyz", k=rng.randint(2, 7))) for _ in range(5000)]

    def text(count):
        return "\n".join(" ".join(rng.choices(vocabulary, k=12)) for _ in range(count // 12 + 1)).encode()

    write_tree(src, rng, lambda: text(480_000)[:2_600_000],
               lambda: " ".join(rng.choices(vocabulary, k=rng.randint(10, 500))).encode())


def make_tree(src, large_size):
    # Texts with Zipf's word frequencies; notes of 1.5 to 7 KB.
    rng = random.Random(20261216)
    vocabulary = ["".join(rng.choices("abcdefghijklmnopqrstuvwxyz", k=rng.randint(2, 11))) for _ in range(3000)]
    weights = list(itertools.accumulate(1 / (rank + 1) for rank in range(len(vocabulary))))
    write_tree(src, rng, lambda: words(rng, vocabulary, weights, large_size),
               lambda: words(rng, vocabulary, weights, rng.randint(1500, 7000)))


def tree_digest(root):
    entries = {}
    for folder, dirs, files in os.walk(root):
        for d in dirs:
            entries[os.path.relpath(os.path.join(folder, d), root)] = "folder"
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                entries[os.path.relpath(path, root)] = hashlib.sha1(f.read()).hexdigest()
    return entries


def run(command, cwd, env=None):
    # Peak memory from GNU time: a child of this script would also count the
    # script's own pages, which the kernel carries across exec.
    report = os.path.join(cwd, "..", "time.txt")
    started = time.perf_counter()
    process = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, cwd=cwd, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - started
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed ({process.returncode}): {process.stderr.decode(errors='replace')}")
    with open(report) as f:
        peak_kib = int(f.read().split()[-1])
    os.remove(report)
    return wall, peak_kib * 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--trasvex", default=os.path.join(root, "build", "installer", "trasvex"))
    parser.add_argument("--token", default="Tv7k2Q", help="the build's launch token")
    parser.add_argument("--work", default="/tmp/trasvex-bench", help="scratch folder (about 1.5 GB)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--also", help="a second trasvex to measure in the same rounds (an earlier build)")
    parser.add_argument("--large-size", type=int, default=7_900_000, help="bytes of each large text (prose)")
    parser.add_argument("--kind", choices=("mixed", "prose"), default="mixed",
                        help="mixed: 40 texts of random short words, 8 random blobs, 3,000 notes; "
                             "prose: 40 large Zipf texts, 8 random blobs, 3,000 notes")
    args = parser.parse_args()
    args.trasvex = os.path.abspath(args.trasvex)

    for tool, package in (("bsdtar", "libarchive-tools"), ("unzip", "unzip"), ("zip", "zip"), ("/usr/bin/time", "time")):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing: apt-get install {package}")
    if not os.access(args.trasvex, os.X_OK):
        sys.exit(f"no trasvex at {args.trasvex}: build it first (scripts/build.sh trasvex)")

    args.work = os.path.join(args.work, args.kind)
    src = os.path.join(args.work, "src")
    archive = os.path.join(args.work, "bench.zip")
    if not os.path.exists(archive):
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(args.work)
        print("making the source tree ...", flush=True)
        if args.kind == "mixed":
            make_mixed_tree(src)
        else:
            make_tree(src, args.large_size)
        print("zipping ...", flush=True)
        subprocess.run(["zip", "-r", "-q", archive, "."], cwd=src, check=True)

    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
    folders = sum(1 for i in infos if i.is_dir())
    largest = max(i.file_size for i in infos)
    size = os.path.getsize(archive)
    print(f"archive: {size / 1e6:.1f} MB, {len(infos)} entries ({len(infos) - folders} files, {folders} folders), "
          f"{sum(i.file_size for i in infos) / 1e6:.1f} MB unpacked, largest entry {largest / 2**20:.2f} MiB")

    print(f"load average before the rounds: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    expected = tree_digest(src)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def trasvex(folder):
        target = os.path.join(folder, "bench.zip")
        shutil.copyfile(archive, target)
        return run([args.trasvex, args.token, target], folder, env)

    def other(folder):
        target = os.path.join(folder, "bench.zip")
        shutil.copyfile(archive, target)
        return run([os.path.abspath(args.also), args.token, target], folder, env)

    tools = {
        "trasvex": trasvex,
        **({"trasvex (--also)": other} if args.also else {}),
        "bsdtar -xf": lambda folder: run(["bsdtar", "-xf", archive], folder),
        "unzip -qo": lambda folder: run(["unzip", "-qo", archive], folder),
    }

    # The fixed cost of the installer: start, the required delay, an empty
    # archive, exit.
    empty = os.path.join(args.work, "empty")
    baseline = []
    for _ in range(args.rounds):
        os.makedirs(empty, exist_ok=True)
        with open(os.path.join(empty, "empty.zip"), "wb") as f:
            f.write(b"PK\x05\x06" + bytes(18))
        baseline.append(run([args.trasvex, args.token, os.path.join(empty, "empty.zip")], empty, env)[0])
        shutil.rmtree(empty)

    walls = {name: [] for name in tools}
    peaks = {name: [] for name in tools}
    for r in range(args.rounds):
        for name, extract in tools.items():
            folder = os.path.join(args.work, "out")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            subprocess.run(["sync"], check=True)
            wall, peak = extract(folder)
            walls[name].append(wall)
            peaks[name].append(peak)
            if r == 0:
                got = tree_digest(folder)
                got.pop("bench.zip", None)
                if got != expected:
                    sys.exit(f"{name} did not reproduce the source tree")
            print(f"round {r + 1} {name}: {wall:.3f} s, {peak / 2**20:.1f} MiB", flush=True)
    shutil.rmtree(os.path.join(args.work, "out"), ignore_errors=True)

    print(f"load average after the rounds: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    median = {name: statistics.median(v) for name, v in walls.items()}
    trasvex_net = median["trasvex"] - START_DELAY
    limit = 2 * largest + 64 * 2**20
    print()
    print("| program | median wall (s) | min–max (s) | peak RSS (MiB) |")
    print("|---|---|---|---|")
    for name in tools:
        print(f"| {name} | {median[name]:.3f} | {min(walls[name]):.3f}–{max(walls[name]):.3f} | "
              f"{max(peaks[name]) / 2**20:.1f} |")
    print()
    print(f"trasvex on an empty archive (start, {START_DELAY * 1000:.0f} ms delay, exit): "
          f"median {statistics.median(baseline):.3f} s")
    print(f"trasvex less the {START_DELAY * 1000:.0f} ms delay: {trasvex_net:.3f} s = "
          f"{trasvex_net / median['bsdtar -xf']:.2f} × bsdtar (aim ≤ 0.75), "
          f"{trasvex_net / median['unzip -qo']:.2f} × unzip")
    if args.also:
        print(f"--also less the delay: {median['trasvex (--also)'] - START_DELAY:.3f} s = "
              f"{(median['trasvex (--also)'] - START_DELAY) / median['bsdtar -xf']:.2f} × bsdtar")
    print(f"trasvex peak RSS {max(peaks['trasvex']) / 2**20:.1f} MiB; limit 2 × largest entry + 64 MiB = "
          f"{limit / 2**20:.1f} MiB")


if __name__ == "__main__":
    main()
