"""Checks a time-lapse GIF against `snap` pictures of the same replay, decoding
it with Pillow (not the library that wrote it).

  timelapse_check.py plan SCRIPT GIF SPEED OUT
      writes OUT: SCRIPT with a `snap frame_N.png` at the session time each
      frame of GIF shows (its last hundredth of a second of animation, times
      SPEED), and `snap final.png` just before the script's closing `end`.
  timelapse_check.py verify SCRIPT GIF SPEED PIXEL_W PIXEL_H
      compares every frame, as a viewer composes it, with its snap enlarged
      PIXEL_W x PIXEL_H: equal colour numbers everywhere but under the arrow,
      where the arrow's black (0) and white (15) may stand; the last frame
      equals final.png so, and shows the arrow's white tip where the script
      last put the pointer.
"""
import sys
from decimal import Decimal

from PIL import Image

ARROW_W, ARROW_H, HOT = 8, 12, 1


def events(script):
    out = []
    for line in open(script, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        out.append((Decimal(words[0]), words[1], words[2:], line.rstrip("\n")))
    return out


def frames(path):
    """(colour numbers, width, height, delay in hundredths) for each frame."""
    image = Image.open(path)
    result = []
    index = 0
    while True:
        image.seek(index)
        if image.mode != "P":
            sys.exit(f"frame {index} decoded as {image.mode}, not colour numbers")
        result.append((list(image.getdata()), image.size[0], image.size[1],
                       image.info["duration"] // 10))
        index += 1
        if index >= image.n_frames:
            return result


def plan(script, gif, speed, out):
    lines = events(script)
    if lines[-1][1] != "end":
        sys.exit("the script must close with `end`")
    snaps = []
    slot = 0
    for number, (_, _, _, delay) in enumerate(frames(gif)[:-1]):
        slot += delay
        at = Decimal((slot - 1) * 10 * speed)
        snaps.append((at, f"{at} snap frame_{number}.png"))
    with open(out, "w", encoding="utf-8") as f:
        for time, _, _, line in lines[:-1]:
            while snaps and snaps[0][0] < time:
                f.write(snaps.pop(0)[1] + "\n")
            f.write(line + "\n")
        for _, line in snaps:
            f.write(line + "\n")
        f.write(f"{lines[-1][0]} snap final.png\n{lines[-1][3]}\n")


def pointer_at(lines, time):
    x = y = 0
    for at, verb, args, _ in lines:
        if at > time:
            break
        if verb == "mouse":
            x, y = int(args[0]), int(args[1])
    return round(x / 2), y  # halves to even, as the pencil plots


def compare(frame, snap_path, spot, pw, ph, name):
    pixels, width, height = frame[:3]
    snap = Image.open(snap_path)
    sw, sh = snap.size
    data = list(snap.getdata())
    repeat = sw // 320
    left, top = (spot[0] - HOT) * repeat, spot[1] - HOT
    bad = 0
    for y in range(height):
        sy = y // ph
        for x in range(width):
            sx = x * sw // width
            want, got = data[sy * sw + sx], pixels[y * width + x]
            under = left <= sx < left + ARROW_W * repeat and top <= sy < top + ARROW_H
            if got != want and not (under and got in (0, 15)):
                bad += 1
    if bad:
        sys.exit(f"{name}: {bad} pixels differ from {snap_path}")
    if (width, height) != (320 * pw, 200 * ph):
        sys.exit(f"{name}: {width}x{height}")


def verify(script, gif, speed, pw, ph):
    lines = events(script)
    decoded = frames(gif)
    slot = 0
    for number, frame in enumerate(decoded[:-1]):
        slot += frame[3]
        at = Decimal((slot - 1) * 10 * speed)
        compare(frame, f"frame_{number}.png", pointer_at(lines, at), pw, ph,
                f"frame {number}")
    spot = pointer_at(lines, lines[-1][0])
    last = decoded[-1]
    compare(last, "final.png", spot, pw, ph, "last frame")
    tip = last[0][spot[1] * ph * last[1] + spot[0] * pw]
    if tip != 15:
        sys.exit(f"last frame: colour {tip} at the arrow's tip, not white")
    print(f"{len(decoded)} frames match their snaps")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "plan":
        plan(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    else:
        verify(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]),
               int(sys.argv[6]))
