#!/usr/bin/env bash
# Replaces each PNG under DIR by a quantised copy (pngquant) where the difference cannot be
# seen: the copy is kept only when it is smaller and its peak signal-to-noise ratio against
# the lossless image is at least MIN_PSNR dB, measured on the image laid over black and over
# white (what shows through its transparent parts either way). Writes one line per image to
# REPORT: path, lossless bytes, bytes kept, PSNR in dB ("-" when the lossless one is kept).
#   app/web/quantise-images.sh DIR REPORT
set -euo pipefail
dir=$1 report=$2
MIN_PSNR=40
one() { # image
  local png=$1 tmp=$1.quantised.png before after psnr p
  before=$(stat -c%s "$png")
  if ! pngquant --quality=70-100 --speed 1 --strip --skip-if-larger --force -o "$tmp" "$png" 2>/dev/null; then
    rm -f "$tmp"
    echo "${png#"$dir"/} $before $before -"
    return
  fi
  psnr=1000
  for backdrop in black white; do
    convert "$png" -background $backdrop -alpha remove -alpha off "$png.a.ppm"
    convert "$tmp" -background $backdrop -alpha remove -alpha off "$png.b.ppm"
    p=$(compare -metric PSNR "$png.a.ppm" "$png.b.ppm" null: 2>&1 || true)
    rm -f "$png.a.ppm" "$png.b.ppm"
    [ "$p" = inf ] && p=1000
    psnr=$(awk -v a="$psnr" -v b="$p" 'BEGIN { print (b + 0 < a + 0) ? b : a }')
  done
  if awk -v p="$psnr" -v m=$MIN_PSNR 'BEGIN { exit !(p + 0 >= m) }'; then
    after=$(stat -c%s "$tmp")
    mv "$tmp" "$png"
    echo "${png#"$dir"/} $before $after $psnr"
  else
    rm -f "$tmp"
    echo "${png#"$dir"/} $before $before -"
  fi
}
export -f one
export dir MIN_PSNR
find "$dir" -name '*.png' -print0 | sort -z | xargs -0 -n1 -P"$(nproc)" bash -c 'one "$0"' | sort >"$report"
