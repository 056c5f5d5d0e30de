// Puts the web build's static site together:
//   node web/tools/assemble-site.js --program DIR --out DIR
// copies gavel.js, gavel.wasm and gavel.data from the link directory, our
// page shell from web/site/ (filling in the download sizes the loading bar
// needs, its scripts and styles without comments), draws the icons (recompressed by zopflipng where it is installed:
// the same pixels in about a tenth fewer bytes), and writes the service
// worker with this build's file list and a cache name derived from the
// files' contents. Prints each file with its size as sent gzip-compressed.
'use strict';

const { execFile } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { makeIcons } = require('./make-icons');

const kProgramFiles = ['gavel.js', 'gavel.wasm', 'gavel.data'];
const kShellFiles = ['index.html', 'loader.js', 'style.css', 'manifest.webmanifest'];
// What a phone on a slow line should have to fetch: reported, never enforced.
const kGzipGoalBytes = 250000;
const shellDir = path.join(__dirname, '..', 'site');

function args() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    if (!['--program', '--out'].includes(argv[i]) || argv[i + 1] === undefined) {
      console.error('usage: node web/tools/assemble-site.js --program DIR --out DIR');
      process.exit(2);
    }
    out[argv[i].slice(2)] = path.resolve(argv[i + 1]);
  }
  if (!out.program || !out.out) {
    console.error('usage: node web/tools/assemble-site.js --program DIR --out DIR');
    process.exit(2);
  }
  return out;
}

function fill(text, values, file) {
  return text.replace(/@([A-Z_]+)@/g, (all, key) => {
    if (!(key in values)) throw new Error(`${file}: no value for ${all}`);
    return values[key];
  });
}

// The page's own scripts and style sheet without their comments and
// indentation: a tenth of the site's page weight, for nothing the browser
// reads. Only whole-line // comments go (none of our scripts has a string
// or template that spans lines), so no code is ever touched.
function strip(text, file) {
  if (file.endsWith('.css')) return text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s+/gm, '');
  if (file.endsWith('.js')) return text.replace(/^\s*\/\/.*$/gm, '').replace(/^\s+/gm, '');
  return text;
}

function listFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? listFiles(p, base) : [path.relative(base, p).split(path.sep).join('/')];
  }).sort();
}

// Lossless: zopflipng keeps every pixel and only searches harder for the
// smallest deflate stream. Without it the icons stay as drawn.
function recompressIcons(files) {
  return Promise.all(files.map((file) => new Promise((resolve, reject) => {
    execFile('zopflipng', ['-y', file, file], (err) => {
      if (err && err.code === 'ENOENT') resolve(false);
      else if (err) reject(new Error(`zopflipng ${file}: ${err.message}`));
      else resolve(true);
    });
  }))).then((done) => {
    if (!done.every(Boolean)) console.log('assemble-site: no zopflipng (Debian package zopfli); icons left as drawn');
  });
}

async function main() {
  const { program, out } = args();
  for (const f of kProgramFiles) {
    if (!fs.existsSync(path.join(program, f))) {
      console.error(`assemble-site: ${path.join(program, f)} is missing; link the program first`);
      process.exit(1);
    }
  }
  // Start from an empty directory so files of older builds never linger.
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });

  for (const f of kProgramFiles) fs.copyFileSync(path.join(program, f), path.join(out, f));
  const sizes = {
    WASM_BYTES: String(fs.statSync(path.join(out, 'gavel.wasm')).size),
    DATA_BYTES: String(fs.statSync(path.join(out, 'gavel.data')).size),
  };
  for (const f of kShellFiles) {
    const text = fs.readFileSync(path.join(shellDir, f), 'utf8');
    fs.writeFileSync(path.join(out, f), f === 'index.html' ? fill(text, sizes, f) : strip(text, f));
  }
  await recompressIcons(makeIcons(path.join(out, 'icons')));

  const files = listFiles(out);
  const hash = crypto.createHash('sha256');
  for (const f of files) hash.update(f).update(fs.readFileSync(path.join(out, f)));
  const version = hash.digest('hex').slice(0, 16);
  const precache = ['./', ...files];
  const sw = fill(fs.readFileSync(path.join(shellDir, 'sw.js'), 'utf8'),
    { VERSION: version, FILES: JSON.stringify(precache, null, 2) }, 'sw.js');
  fs.writeFileSync(path.join(out, 'sw.js'), strip(sw, 'sw.js'));

  let raw = 0, gz = 0;
  const rows = listFiles(out).map((f) => {
    const data = fs.readFileSync(path.join(out, f));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += z;
    return `  ${f.padEnd(26)} ${String(data.length).padStart(9)} B  ${String(z).padStart(9)} B gzip`;
  });
  console.log(`Site in ${out} (cache gavel-${version}):`);
  console.log(rows.join('\n'));
  console.log(`  ${'total'.padEnd(26)} ${String(raw).padStart(9)} B  ${String(gz).padStart(9)} B gzip` +
    ` (release goal ${kGzipGoalBytes} B: ${gz <= kGzipGoalBytes ? 'met' : `${gz - kGzipGoalBytes} B over`})`);
}

main().catch((err) => {
  console.error(`assemble-site: ${err.message}`);
  process.exit(1);
});
