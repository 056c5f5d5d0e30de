// The first visit asks for each icon once: the tab's icon and the loading
// emblem are different files, because the browser's icon loader does not
// share the page's image cache.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { Harness } = require('./harness');

const h = Harness.forThisFile();

test('the first visit fetches each icon once', async () => {
  const context = await h.browser.newContext({ serviceWorkers: 'block' });
  const icons = [];
  context.on('request', (r) => {
    const file = new URL(r.url()).pathname;
    if (file.startsWith('/icons/')) icons.push(file);
  });
  // The tab's icon comes last, after the page's own images.
  const tabIcon = context.waitForEvent('request', (r) => r.resourceType() === 'other' && r.url().includes('/icons/'));
  const page = await context.newPage();
  await page.goto(h.url);
  await page.waitForLoadState('load');
  await tabIcon;
  assert.deepEqual(icons, [...new Set(icons)], 'no icon twice');
  await context.close();
});
