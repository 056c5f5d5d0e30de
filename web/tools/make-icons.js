// Draws Gavel's app icon (a gavel over its sound block on a night-blue
// plate) into PNG files, with no dependencies: shapes are signed distance
// functions sampled 4x4 per pixel, and the PNG is written with node's zlib.
//   node web/tools/make-icons.js OUT_DIR      writes icon-{192,512}.png and
//                                             maskable-512.png
// "any" icons are a rounded plate with clear corners; "maskable" ones fill
// the square and keep the emblem inside the central 80% safe zone.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kSamples = 4;  // per axis, per pixel

const colors = {
  plateTop: [0x24, 0x30, 0x4f],
  plateBottom: [0x12, 0x18, 0x2a],
  head: [0xe7, 0xb4, 0x3c],
  headShade: [0xb9, 0x86, 0x22],
  band: [0x7a, 0x4c, 0x18],
  handle: [0xc9, 0x8a, 0x2e],
  block: [0x6e, 0x42, 0x1e],
  blockTop: [0x9c, 0x62, 0x2e],
};

// Signed distance to a box of half size (hx, hy) with rounded corners r,
// centred at (cx, cy) and turned by `angle` radians.
function roundBox(x, y, cx, cy, hx, hy, r, angle) {
  const c = Math.cos(angle), s = Math.sin(angle);
  const dx = x - cx, dy = y - cy;
  const lx = Math.abs(dx * c + dy * s) - (hx - r);
  const ly = Math.abs(-dx * s + dy * c) - (hy - r);
  const ox = Math.max(lx, 0), oy = Math.max(ly, 0);
  return Math.hypot(ox, oy) + Math.min(Math.max(lx, ly), 0) - r;
}

// Coordinates of the point along a turned box's own axes.
function local(x, y, cx, cy, angle) {
  const c = Math.cos(angle), s = Math.sin(angle);
  const dx = x - cx, dy = y - cy;
  return [dx * c + dy * s, -dx * s + dy * c];
}

const kHandleAngle = (38 * Math.PI) / 180;  // the handle runs down to the right
const kHeadAngle = kHandleAngle + Math.PI / 2;
const head = { x: 0.43, y: 0.4, hx: 0.2, hy: 0.085 };

// Colour of the emblem at (x, y) in 0..1 (y down), or null for the plate.
function emblem(x, y) {
  // Sound block first: the gavel head rests above it.
  const blockTop = roundBox(x, y, 0.56, 0.755, 0.26, 0.028, 0.02, 0);
  if (blockTop <= 0) return colors.blockTop;
  const block = roundBox(x, y, 0.56, 0.8, 0.24, 0.045, 0.02, 0);
  if (block <= 0) return colors.block;

  const d = [Math.cos(kHandleAngle), Math.sin(kHandleAngle)];
  const handle = roundBox(x, y, head.x + d[0] * 0.2, head.y + d[1] * 0.2, 0.2, 0.032, 0.03, kHandleAngle);
  const headDist = roundBox(x, y, head.x, head.y, head.hx, head.hy, 0.05, kHeadAngle);
  if (headDist <= 0) {
    const [u, v] = local(x, y, head.x, head.y, kHeadAngle);
    if (Math.abs(Math.abs(u) - 0.125) < 0.022) return colors.band;
    return v > 0.035 ? colors.headShade : colors.head;
  }
  if (handle <= 0) return colors.handle;
  return null;
}

function pixel(x, y, maskable) {
  let plate = true;
  if (!maskable) plate = roundBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.22, 0) <= 0;
  if (!plate) return null;
  // The emblem is drawn at 0.8 scale on maskable icons (the safe zone).
  const scale = maskable ? 0.78 : 0.9;
  const ex = (x - 0.5) / scale + 0.5, ey = (y - 0.5) / scale + 0.5;
  const e = emblem(ex, ey);
  if (e) return e;
  const t = Math.min(1, Math.max(0, y));
  return colors.plateTop.map((c, i) => c + (colors.plateBottom[i] - c) * t);
}

function render(size, maskable) {
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < kSamples; sy++) {
        for (let sx = 0; sx < kSamples; sx++) {
          const c = pixel((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size, maskable);
          if (!c) continue;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const o = (py * size + px) * 4;
      if (a) {
        rgba[o] = Math.round(r / a);
        rgba[o + 1] = Math.round(g / a);
        rgba[o + 2] = Math.round(b / a);
      }
      rgba[o + 3] = Math.round((a / (kSamples * kSamples)) * 255);
    }
  }
  return rgba;
}

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
// RGBA, or RGB when every pixel is opaque (a quarter fewer bytes to
// deflate). Rows are left unfiltered: on these flat shapes every PNG filter
// compresses worse.
function encodePng(size, rgba) {
  let opaque = true;
  for (let i = 3; i < rgba.length && opaque; i += 4) opaque = rgba[i] === 255;
  const channels = opaque ? 3 : 4;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;   // bits per channel
  header[9] = opaque ? 2 : 6;   // RGB or RGBA
  const stride = size * channels + 1;
  const rows = Buffer.alloc(size * stride);
  for (let p = 0; p < size * size; p++) {
    const at = Math.floor(p / size) * stride + 1 + (p % size) * channels;
    for (let c = 0; c < channels; c++) rows[at + c] = rgba[p * 4 + c];
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function makeIcons(outDir) {
  fs.mkdirSync(outDir, { recursive: true });
  const written = [];
  // Installing needs "any" icons of 192 and 512; a launcher that masks
  // scales the one maskable icon down itself, so a 192 copy is only weight.
  for (const [size, maskable] of [[192, false], [512, false], [512, true]]) {
    const file = path.join(outDir, `${maskable ? 'maskable' : 'icon'}-${size}.png`);
    fs.writeFileSync(file, encodePng(size, render(size, maskable)));
    written.push(file);
  }
  return written;
}

module.exports = { makeIcons };

if (require.main === module) {
  if (process.argv.length !== 3) {
    console.error('usage: node web/tools/make-icons.js OUT_DIR');
    process.exit(2);
  }
  for (const f of makeIcons(process.argv[2])) console.log(f);
}
