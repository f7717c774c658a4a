# Packs a shipped picture for the page's data package: python3
# pack_picture.py IN OUT [FIRST] writes IN to OUT without its trailing zero
# bytes, after an exclusive or, byte by byte, with FIRST when it is given
# (the colour pages differ from the first little). The page undoes it
# (hosts/web/glue.js, kelmor_unpack_pictures).
import sys

with open(sys.argv[1], 'rb') as source:
    data = source.read()
if len(sys.argv) > 3:
    with open(sys.argv[3], 'rb') as first:
        base = first.read().ljust(len(data), bytes(1))
    data = bytes(a ^ b for a, b in zip(data, base))
with open(sys.argv[2], 'wb') as target:
    target.write(data.rstrip(bytes(1)))
