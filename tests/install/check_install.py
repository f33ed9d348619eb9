#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks what lands there.

Usage: check_install.py CMAKE BUILD_DIR
"""
import os
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PNG_SIZES = (16, 32, 48, 64, 128, 256)
EXPECTED = {
    "bin/sumelia",
    "bin/trasvex",
    "share/applications/sumelia.desktop",
    "share/icons/hicolor/scalable/apps/sumelia.svg",
} | {f"share/icons/hicolor/{n}x{n}/apps/sumelia.png" for n in PNG_SIZES}

failures = []


def fail(message):
    failures.append(message)


def installed_files(prefix):
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def check_programs(prefix):
    for name in ("sumelia", "trasvex"):
        path = os.path.join(prefix, "bin", name)
        if not os.path.isfile(path):
            continue
        mode = os.stat(path).st_mode
        if not mode & stat.S_IXUSR or not mode & stat.S_IXOTH:
            fail(f"{path} is not executable for everyone (mode {oct(mode & 0o7777)})")
        with open(path, "rb") as f:
            if f.read(4) != b"\x7fELF":
                fail(f"{path} is not an ELF program")
    # Without a display both programs stop at once, which shows the installed
    # copies load their libraries and start.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for name, code in (("sumelia", 1), ("trasvex", 0)):
        path = os.path.join(prefix, "bin", name)
        if not os.path.isfile(path):
            continue
        run = subprocess.run([path], env=env, capture_output=True, text=True, timeout=60)
        if run.returncode != code or f"{name}: no display" not in run.stderr:
            fail(f"installed {name} did not start: exit {run.returncode}, stderr {run.stderr!r}")


def read_desktop_entry(path):
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                entry[key.strip()] = value.strip()
    return entry


def check_desktop_entry(prefix):
    path = os.path.join(prefix, "share/applications/sumelia.desktop")
    if not os.path.isfile(path):
        return
    run = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout.strip() or run.stderr.strip():
        fail(f"desktop-file-validate: exit {run.returncode}\n{run.stdout}{run.stderr}")
    entry = read_desktop_entry(path)
    for key, value in (("Type", "Application"), ("Name", "Sumelia"), ("Exec", "sumelia"),
                       ("Icon", "sumelia"), ("Terminal", "false")):
        if entry.get(key) != value:
            fail(f"desktop entry: {key} is {entry.get(key)!r}, expected {value!r}")
    if not entry.get("Comment"):
        fail("desktop entry: no Comment")
    categories = entry.get("Categories", "").split(";")
    for category in ("Utility", "Calculator"):
        if category not in categories:
            fail(f"desktop entry: category {category} missing from {categories}")
    # What the entry names must be what was installed.
    program = entry.get("Exec", "").split(" ")[0]
    if not os.access(os.path.join(prefix, "bin", program), os.X_OK):
        fail(f"desktop entry: Exec names {program!r}, which is not in {prefix}/bin")
    icon = entry.get("Icon", "")
    if not os.path.isfile(os.path.join(prefix, "share/icons/hicolor/scalable/apps", icon + ".svg")):
        fail(f"desktop entry: Icon {icon!r} has no scalable icon in the hicolor theme")


def check_icons(prefix):
    svg = os.path.join(prefix, "share/icons/hicolor/scalable/apps/sumelia.svg")
    if os.path.isfile(svg):
        try:
            root = ET.parse(svg).getroot()
            if root.tag != "{http://www.w3.org/2000/svg}svg":
                fail(f"{svg}: root element is {root.tag}, not an SVG")
            elif root.get("width") != root.get("height"):
                fail(f"{svg}: not square ({root.get('width')} x {root.get('height')})")
        except ET.ParseError as error:
            fail(f"{svg}: {error}")
    for n in PNG_SIZES:
        png = os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/sumelia.png")
        if not os.path.isfile(png):
            continue
        with open(png, "rb") as f:
            head = f.read(24)
        if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
            fail(f"{png}: not a PNG file")
            continue
        width, height = struct.unpack(">II", head[16:24])
        if (width, height) != (n, n):
            fail(f"{png}: {width}x{height}, expected {n}x{n}")


def main():
    cmake, build_dir = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="sumelia-install-") as prefix:
        run = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"cmake --install failed with {run.returncode}:\n{run.stdout}{run.stderr}")
            return 1
        found = installed_files(prefix)
        for missing in sorted(EXPECTED - found):
            fail(f"not installed: {missing}")
        for extra in sorted(found - EXPECTED):
            fail(f"installed but not expected: {extra}")
        check_programs(prefix)
        check_desktop_entry(prefix)
        check_icons(prefix)
    for message in failures:
        print("FAIL:", message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
