# Copies file IN to OUT without its trailing zero bytes: python3 trim_zeros.py IN OUT
import sys

with open(sys.argv[1], 'rb') as source, open(sys.argv[2], 'wb') as target:
    target.write(source.read().rstrip(bytes(1)))
