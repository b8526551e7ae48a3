// The action-sound sprite as a browser decodes it: every clip sounds inside its window of the
// clip table and nowhere near its neighbours, in the AAC file and in the MP3 fallback.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { launchChromium } from "../lib/chromium.mjs";
import { DIST, serveDist } from "../lib/dist-server.mjs";

// name → [start, end] in seconds, as the interface plays them.
const CLIPS = {
  button: [0, 0.1001814058956916],
  caution: [2, 2.160544217687075],
  celebration: [4, 5],
  disabled: [6, 6.070113378684807],
  notification: [8, 8.30031746031746],
  select: [16, 16.1],
  swipe_01: [20, 20.15],
  swipe_02: [22, 22.150272108843538],
  swipe_03: [24, 24.150272108843538],
  swipe_04: [26, 26.15],
  swipe_05: [28, 28.15],
  tap_01: [30, 30.01],
  tap_02: [32, 32.01],
  tap_03: [34, 34.01004535147392],
  tap_04: [36, 36.01002267573696],
  tap_05: [38, 38.01],
  toggle_off: [40, 40.09972789115646],
  toggle_on: [42, 42.09972789115646],
  transition_down: [44, 44.10018140589569],
  transition_up: [46, 46.10063492063492],
};

/** Slack for codec pre-echo and frame edges, in seconds. */
const SLACK = 0.004;
/** Longest soft attack before a clip is clearly audible (the swipes fade in), in seconds. */
const ATTACK = 0.02;

const built = existsSync(join(DIST, "snd", "snd-kit01.mp3"));

describe("action-sound sprite", { skip: built ? false : "client/dist is not built" }, () => {
  let server;
  let browser;

  before(async () => {
    server = await serveDist();
    browser = await launchChromium();
    await browser.page.goto(`${server.origin}/version.json`);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  /** Decodes `url` in the page and measures where each clip is audible. */
  function measure(url) {
    return browser.page.evaluate(
      async ([src, clips]) => {
        const data = await (await fetch(src)).arrayBuffer();
        const ctx = new OfflineAudioContext(1, 44100, 44100);
        let buffer;
        try {
          buffer = await ctx.decodeAudioData(data);
        } catch (error) {
          return { error: String(error) };
        }
        const samples = buffer.getChannelData(0);
        const rate = buffer.sampleRate;
        const result = {};
        for (const [name, [start, end]] of Object.entries(clips)) {
          const from = Math.max(0, Math.floor((start - 0.5) * rate));
          const to = Math.min(samples.length, Math.ceil((end + 0.5) * rate));
          let first = -1;
          let last = -1;
          let peak = 0;
          for (let i = from; i < to; i++) {
            const v = Math.abs(samples[i]);
            if (v > 0.01) {
              if (first < 0) first = i;
              last = i;
            }
            if (i >= start * rate && i < end * rate) peak = Math.max(peak, v);
          }
          result[name] = { onset: first / rate, offset: last / rate, peak };
        }
        return { duration: buffer.duration, clips: result };
      },
      [url, CLIPS],
    );
  }

  function check(measured) {
    assert.ok(measured.duration > 46.2, `sprite lasts ${measured.duration}s`);
    for (const [name, [start, end]] of Object.entries(CLIPS)) {
      const m = measured.clips[name];
      assert.ok(m.peak > 0.1, `${name} is audible (peak ${m.peak})`);
      assert.ok(m.onset >= start - SLACK, `${name} sounds at ${m.onset}, before ${start}`);
      assert.ok(m.onset <= start + ATTACK, `${name} starts at ${m.onset}, well after ${start}`);
      assert.ok(m.offset <= end + SLACK, `${name} still sounds at ${m.offset}, after ${end}`);
    }
  }

  test("the MP3 sprite holds every clip at its offsets", async () => {
    const measured = await measure("/snd/snd-kit01.mp3");
    assert.equal(measured.error, undefined, measured.error);
    check(measured);
  });

  test("the AAC sprite holds every clip at its offsets", async (t) => {
    const measured = await measure("/snd/snd-kit01.m4a");
    if (measured.error) {
      // A Chromium built without the AAC decoder: the interface falls back to the MP3 file.
      t.skip(`this Chromium cannot decode AAC (${measured.error})`);
      return;
    }
    check(measured);
  });
});
