// Offline play: after one visit the service worker has the whole site in a
// cache named after the build, and the game starts with no network at all.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { Harness } = require('./harness');

const h = Harness.forThisFile();

test('after the first visit the game starts offline', async () => {
  const game = await h.open({ serviceWorkers: 'allow' });
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const cached = await game.page.evaluate(async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys[0]);
    return { keys, files: (await cache.keys()).map((r) => new URL(r.url).pathname).sort() };
  });
  assert.equal(cached.keys.length, 1);
  assert.match(cached.keys[0], /^gavel-[0-9a-f]{16}$/);
  for (const f of ['/', '/index.html', '/gavel.js', '/gavel.wasm', '/gavel.data', '/loader.js', '/manifest.webmanifest']) {
    assert.ok(cached.files.includes(f), `${f} is cached`);
  }

  await game.context.setOffline(true);
  const since = game.mark();
  await game.reload();
  await game.waitForLog('Web: first frame', { since });
  assert.deepEqual(game.errors, []);
  await game.close();
});

test('the manifest makes it an installable portrait app', async () => {
  const dir = process.env.GAVEL_WEB_DIR || path.join(__dirname, '..', 'build', 'web');
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Gavel');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(dir, icon.src));
    const [w, hgt] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${w}x${hgt}`, icon.sizes, icon.src);
  }
  assert.deepEqual([...new Set(manifest.icons.map((i) => i.sizes))].sort(), ['192x192', '512x512']);
});
