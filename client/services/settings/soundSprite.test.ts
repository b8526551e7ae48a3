import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { CLIPS } from "./soundSprite";

const RATE = 44100;
const script = readFileSync(resolve(__dirname, "../../../scripts/make-sounds"), "utf8");

/** The "name start length" rows (in samples) of the script that makes the sprite. */
function scriptClips(): Map<string, [number, number]> {
  const block = script.slice(
    script.indexOf("CLIPS=("),
    script.indexOf(")\n", script.indexOf("CLIPS=(")),
  );
  const rows = [...block.matchAll(/"(\w+) (\d+) (\d+)"/g)];
  return new Map(rows.map(([, name, start, length]) => [name, [Number(start), Number(length)]]));
}

describe("the sound sprite", () => {
  it("is made with every clip exactly where the clip table expects it", () => {
    const made = scriptClips();
    expect([...made.keys()].sort()).toEqual(Object.keys(CLIPS).sort());
    for (const [name, [start, end]] of Object.entries(CLIPS)) {
      const [startSample, length] = made.get(name)!;
      expect(startSample / RATE, name).toBeCloseTo(start, 9);
      expect((startSample + length) / RATE, name).toBeCloseTo(end, 6);
    }
  });
});
