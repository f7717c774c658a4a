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
  timelapse_check.py same A.gif B.gif
      the two GIFs show the same frames: as many, the same delays, the same
      colour numbers as a viewer composes them.
"""
import sys
from decimal import Decimal

from PIL import GifImagePlugin, Image, ImageChops

# Frames that share the file's one colour table stay colour numbers.
GifImagePlugin.LOADING_STRATEGY = (
    GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY)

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
    """(colour numbers as an L image, delay in hundredths) for each frame."""
    image = Image.open(path)
    result = []
    for index in range(image.n_frames):
        image.seek(index)
        if image.mode != "P":
            sys.exit(f"frame {index} decoded as {image.mode}, not colour numbers")
        numbers = Image.frombytes("L", image.size, image.tobytes())
        result.append((numbers, image.info["duration"] // 10))
    return result


def plan(script, gif, speed, out):
    lines = events(script)
    if lines[-1][1] != "end":
        sys.exit("the script must close with `end`")
    snaps = []
    slot = 0
    for number, (_, delay) in enumerate(frames(gif)[:-1]):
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


def enlarged(snap, width, height):
    """The snap as the time-lapse shows it: GIF column x shows snap column
    x * snap width // width, GIF row y snap row y // pixel height."""
    numbers = Image.frombytes("L", snap.size, snap.tobytes())
    if width % snap.size[0] == 0:
        return numbers.resize((width, height), Image.NEAREST)
    data = numbers.tobytes()
    sw, sh = snap.size
    rows = []
    for y in range(height):
        row = data[(y * sh // height) * sw:][:sw]
        rows.append(bytes(row[x * sw // width] for x in range(width)))
    return Image.frombytes("L", (width, height), b"".join(rows))


def compare(frame, snap_path, spot, pw, ph, name):
    got = frame[0]
    width, height = got.size
    if (width, height) != (320 * pw, 200 * ph):
        sys.exit(f"{name}: {width}x{height}")
    snap = Image.open(snap_path)
    want = enlarged(snap, width, height)
    repeat = snap.size[0] // 320
    box = (max(0, (spot[0] - HOT) * repeat * width // snap.size[0]),
           max(0, (spot[1] - HOT) * ph),
           min(width, (spot[0] - HOT + ARROW_W) * repeat * width // snap.size[0]),
           min(height, (spot[1] - HOT + ARROW_H) * ph))
    difference = ImageChops.difference(got, want)
    if box[0] < box[2] and box[1] < box[3]:
        under_got = got.crop(box).tobytes()
        under_want = want.crop(box).tobytes()
        for g, w in zip(under_got, under_want):
            if g != w and g not in (0, 15):
                sys.exit(f"{name}: colour {g} under the arrow, not {w}")
        difference.paste(0, box)
    if difference.getbbox():
        sys.exit(f"{name}: differs from {snap_path} in {difference.getbbox()}")


def verify(script, gif, speed, pw, ph):
    lines = events(script)
    decoded = frames(gif)
    slot = 0
    for number, frame in enumerate(decoded[:-1]):
        slot += frame[1]
        at = Decimal((slot - 1) * 10 * speed)
        compare(frame, f"frame_{number}.png", pointer_at(lines, at), pw, ph,
                f"frame {number}")
    spot = pointer_at(lines, lines[-1][0])
    last = decoded[-1]
    compare(last, "final.png", spot, pw, ph, "last frame")
    tip = last[0].getpixel((spot[0] * pw, spot[1] * ph))
    if tip != 15:
        sys.exit(f"last frame: colour {tip} at the arrow's tip, not white")
    print(f"{len(decoded)} frames match their snaps")


def same(first, second):
    a, b = frames(first), frames(second)
    if len(a) != len(b):
        sys.exit(f"{len(a)} frames beside {len(b)}")
    for number, ((image_a, delay_a), (image_b, delay_b)) in enumerate(zip(a, b)):
        if delay_a != delay_b:
            sys.exit(f"frame {number}: delay {delay_a} beside {delay_b}")
        if image_a.size != image_b.size:
            sys.exit(f"frame {number}: {image_a.size} beside {image_b.size}")
        box = ImageChops.difference(image_a, image_b).getbbox()
        if box:
            sys.exit(f"frame {number}: the colour numbers differ in {box}")
    print(f"{len(a)} frames alike")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "same":
        same(sys.argv[2], sys.argv[3])
    elif command == "plan":
        plan(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    else:
        verify(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]),
               int(sys.argv[6]))
