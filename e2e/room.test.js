// The courtroom draws in the browser as it does natively: the floor's long
// planks, which reach back past the camera on the title screen, stay under
// what stands on them (a rasteriser without a GPU once drew them on top).
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { Harness } = require('./harness');

const h = Harness.forThisFile();

// The aisle's carpet between the front pews on the title, in CSS pixels of
// the 390x844 phone; natively 98% of it is carpet red.
const kAisle = { x: 165, y: 510, width: 60, height: 55 };

// Share of a CSS rectangle's pixels that are carpet red.
async function carpetShare(game, clip) {
  const d = await game.pixels(clip);
  let red = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] > 150 && d[i] - d[i + 1] > 80 && d[i + 2] < 120) red++;
  }
  return red / (d.length / 4);
}

describe('the room on the title screen', () => {
  // 1x draws with MSAA, 3x without; both clipped the planks wrong.
  for (const deviceScaleFactor of [1, 3]) {
    test(`the aisle carpet shows between the pews, no planks over it (${deviceScaleFactor}x)`, async () => {
      const game = await h.open({ device: { deviceScaleFactor } });
      try {
        await game.frames(20);
        const share = await carpetShare(game, kAisle);
        assert.ok(share > 0.9, `only ${(share * 100).toFixed(1)}% of the aisle is carpet`);
      } finally {
        await game.close();
      }
    });
  }
});
