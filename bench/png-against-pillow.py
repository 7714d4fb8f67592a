#!/usr/bin/env python3
"""Lumbra's PNG save of a 40-megapixel photo beside Pillow's at its defaults (zlib level 6, adaptive
filters): the time and the size of each, and their ratios (goals: time at most 1, size at most 1.1).

Usage: bench/png-against-pillow.py BUILD_DIR [RUNS]

Two photos, each saved first as a BMP by Lumbra itself:
- the one that BUILD_DIR/bench/png_save_bench times (8000 x 5000: soft shading, hard-edged objects, grain);
- the quick-start race's camera photo (7728 x 5152, an ImageMagick plasma saved as a JPEG at quality 92
  and decoded), when ImageMagick's `convert` is there.
For each, RUNS times (3 by default), in turn: Pillow's Image.save of the photo already in memory, and
`lumbra --convert photo.bmp photo.png` as a whole (start, reading the BMP, the save and its fsync), so
that Lumbra's figure is an upper bound of its save alone. Run it under `taskset -c ...` to hold both to
the same cores. Pillow (python3-pil) is a measuring tool here, not something Lumbra needs: install it for
the measurement only.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image
except ImportError:
    sys.exit("Pillow is needed for this comparison: apt-get install python3-pil")


def timed(step):
    start = time.perf_counter()
    step()
    return time.perf_counter() - start


def compare(name, bmp, lumbra, folder, runs):
    photo = Image.open(bmp)
    photo.load()
    ours_path = os.path.join(folder, "lumbra.png")
    pillow_path = os.path.join(folder, "pillow.png")
    ours, pillow = [], []
    for _ in range(runs):
        pillow.append(timed(lambda: photo.save(pillow_path, "PNG")))
        ours.append(timed(lambda: subprocess.run([lumbra, "--convert", bmp, ours_path], check=True)))
    ours_size, pillow_size = os.path.getsize(ours_path), os.path.getsize(pillow_path)
    if Image.open(ours_path).tobytes() != photo.tobytes():
        sys.exit(f"{name}: Lumbra's PNG does not hold the photo's pixels")
    ours_time, pillow_time = statistics.median(ours), statistics.median(pillow)
    print(f"{name} ({photo.width} x {photo.height}), median of {runs}:")
    print(f"  Pillow:  {pillow_time:6.2f} s  {pillow_size:>11,} bytes")
    print(f"  Lumbra:  {ours_time:6.2f} s  {ours_size:>11,} bytes  (the whole --convert)")
    print(f"  Lumbra / Pillow: time {ours_time / pillow_time:.2f}, size {ours_size / pillow_size:.3f}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    lumbra = os.path.join(build, "src", "shell", "lumbra")
    bench = os.path.join(build, "bench", "png_save_bench")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    print(f"on {len(os.sched_getaffinity(0))} cores")
    with tempfile.TemporaryDirectory() as folder:
        made = os.path.join(folder, "made.bmp")
        subprocess.run([bench, "--write-photo", made], check=True)
        compare("png_save_bench's photo", made, lumbra, folder, runs)
        os.remove(made)
        if shutil.which("convert"):
            jpeg, camera = os.path.join(folder, "camera.jpg"), os.path.join(folder, "camera.bmp")
            subprocess.run(["convert", "-seed", "7", "-size", "7728x5152", "plasma:magenta-purple",
                            "-quality", "92", jpeg], check=True)
            subprocess.run([lumbra, "--convert", jpeg, camera], check=True)
            compare("the camera photo", camera, lumbra, folder, runs)


if __name__ == "__main__":
    main()
