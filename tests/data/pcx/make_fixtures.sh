#!/bin/sh
# Remakes the PCX test pictures with two independent encoders: netpbm's
# ppmtopcx and ImageMagick's convert. The .ppm files are the sources, kept
# so that the tests can compare each pixel's colour with what the encoder
# was given. screen.pcx has no .ppm: the test computes its colours again.
# Run from this folder; CONVERT may name ImageMagick's convert if the one on
# PATH is something else.
set -eu
CONVERT=${CONVERT:-convert}

# 4 x 2: the ends of the intensity range (0..3 and 252..255), a run.
cat > tiny.ppm <<'PPM'
P3
4 2
255
0 1 2   3 252 253   254 255 0   0 1 2
10 20 30   10 20 30   10 20 30   200 100 50
PPM
ppmtopcx -8bit tiny.ppm > tiny.pcx

# 5 x 3, an odd width, by the other encoder.
cat > odd_width.ppm <<'PPM'
P3
5 3
255
255 0 0   255 0 0   255 0 0   0 128 255   12 34 56
12 34 56   12 34 56   12 34 56   12 34 56   12 34 56
0 128 255   255 0 0   0 128 255   255 0 0   0 128 255
PPM
"$CONVERT" odd_width.ppm -type Palette odd_width.pcx

# 16 x 16 of 256 different colours: the colour table is full, so one colour
# sits in the 256th triple.
awk 'BEGIN { print "P3"; print "16 16"; print "255";
  for (y = 0; y < 16; y++) for (x = 0; x < 16; x++) print x * 17, y * 17, 128 }' > full256.ppm
ppmtopcx -8bit full256.ppm > full256.pcx

# 320 x 200, the whole screen: red by 20-pixel columns, green by 25-pixel
# rows, and a blue checkerboard in the top-left 8 x 8 corner.
awk 'BEGIN { print "P3"; print "320 200"; print "255";
  for (y = 0; y < 200; y++) for (x = 0; x < 320; x++)
    print int(x / 20) * 17, int(y / 25) * 36, (x < 8 && y < 8 && (x + y) % 2 == 1) ? 255 : 0 }' |
  ppmtopcx -8bit > screen.pcx

# The same 5 x 3 picture as three planes of one bit: not a 256-colour file.
ppmtopcx odd_width.ppm > planar.pcx
