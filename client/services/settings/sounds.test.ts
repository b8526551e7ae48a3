import { SETTINGS_KEY } from "./appSettings";
import { CLIPS, SOUNDS, SPRITE_URLS } from "./soundSprite";

vi.mock("../../protocol/request", () => ({ request: vi.fn(() => Promise.resolve({})) }));

/** A stand-in for the Web Audio API that records what gets played. */
class FakeContext {
  static instances: FakeContext[] = [];
  static decodable = new Set<string>(["m4a", "mp3"]);
  state: "suspended" | "running" = "suspended";
  destination = {};
  played: Array<{ offset: number; duration: number; gain: number }> = [];
  resume = vi.fn(async () => {
    this.state = "running";
  });
  constructor() {
    FakeContext.instances.push(this);
  }
  decodeAudioData = vi.fn(async (data: ArrayBuffer) => {
    const kind = new TextDecoder().decode(data);
    if (!FakeContext.decodable.has(kind)) throw new DOMException("cannot decode", "EncodingError");
    return { kind } as unknown as AudioBuffer;
  });
  createGain() {
    return { gain: { value: 1 }, connect: vi.fn() };
  }
  createBufferSource() {
    let gainNode: { gain: { value: number } } | null = null;
    return {
      buffer: null as AudioBuffer | null,
      connect: (node: { gain: { value: number } }) => {
        gainNode = node;
      },
      start: (_when: number, offset: number, duration: number) => {
        this.played.push({ offset, duration, gain: gainNode?.gain.value ?? 1 });
      },
    };
  }
}

const fetchMock = vi.fn(async (url: string) => {
  const kind = url.split(".").pop()!;
  return new Response(kind, { status: 200 });
});

type Sounds = typeof import("./sounds");

async function start(settings: object = {}): Promise<Sounds> {
  vi.resetModules();
  localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
  const sounds = await import("./sounds");
  sounds.resetSoundForTest();
  return sounds;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  FakeContext.instances = [];
  FakeContext.decodable = new Set(["m4a", "mp3"]);
  fetchMock.mockClear();
  vi.stubGlobal("fetch", fetchMock);
  vi.stubGlobal("AudioContext", FakeContext);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("playSound", () => {
  it("loads the sprite once for concurrent calls and plays each clip segment with its gain", async () => {
    const { playSound } = await start();
    playSound("complete");
    playSound("delete");
    await flush();
    expect(fetchMock.mock.calls.map(([url]) => url)).toEqual([SPRITE_URLS[0]]);
    const ctx = FakeContext.instances[0];
    const [start0, end0] = CLIPS.toggle_on;
    const [start1, end1] = CLIPS.caution;
    expect(ctx.played).toEqual([
      { offset: start0, duration: end0 - start0, gain: 0.9 },
      { offset: start1, duration: end1 - start1, gain: 0.6 },
    ]);
    expect(ctx.resume).toHaveBeenCalled();
    playSound("create");
    expect(ctx.played.at(-1)).toMatchObject({ offset: CLIPS.transition_up[0], gain: 0.95 });
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["sound is off", { soundEnabled: false }, "visible", "complete"],
    ["the window is hidden", {}, "hidden", "complete"],
    ["the name is unknown", {}, "visible", "fanfare"],
  ])("does nothing when %s", async (_name, settings, visibility, sound) => {
    vi.spyOn(document, "visibilityState", "get").mockReturnValue(
      visibility as DocumentVisibilityState,
    );
    const { playSound } = await start(settings);
    playSound(sound as never);
    await flush();
    expect(fetchMock).not.toHaveBeenCalled();
    expect(FakeContext.instances).toHaveLength(0);
  });

  it("falls back to MP3 when AAC does not decode", async () => {
    FakeContext.decodable = new Set(["mp3"]);
    const { playSound } = await start();
    playSound("uncomplete");
    await flush();
    expect(fetchMock.mock.calls.map(([url]) => url)).toEqual([...SPRITE_URLS]);
    expect(FakeContext.instances[0].played).toHaveLength(1);
  });

  it("stays silent for the run when neither format decodes", async () => {
    FakeContext.decodable = new Set();
    const { playSound } = await start();
    playSound("complete");
    await flush();
    playSound("complete");
    await flush();
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it("never tries again without audio", async () => {
    vi.stubGlobal("AudioContext", undefined);
    const { playSound } = await start();
    expect(() => playSound("complete")).not.toThrow();
    vi.stubGlobal("AudioContext", FakeContext);
    playSound("complete");
    await flush();
    expect(FakeContext.instances).toHaveLength(0);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("never throws into the caller when playback fails", async () => {
    const { playSound } = await start();
    playSound("complete");
    await flush();
    vi.spyOn(FakeContext.prototype, "createBufferSource").mockImplementation(() => {
      throw new Error("audio device lost");
    });
    expect(() => playSound("complete")).not.toThrow();
  });

  it("may pick a different swipe clip for each move", async () => {
    const { playSound } = await start();
    const random = vi.spyOn(Math, "random");
    random.mockReturnValueOnce(0).mockReturnValueOnce(0.99);
    playSound("move");
    await flush();
    playSound("move");
    const offsets = FakeContext.instances[0].played.map((p) => p.offset);
    expect(offsets).toEqual([CLIPS.swipe_01[0], CLIPS.swipe_05[0]]);
    expect(SOUNDS.move.gain).toBe(0.7);
  });
});

describe("spriteCandidates", () => {
  const answers = (aac: string, mp3: string) => (type: string) =>
    type.startsWith("audio/mp4") ? aac : mp3;
  it.each([
    { platform: "plays both", aac: "probably", mp3: "maybe", fetched: [...SPRITE_URLS] },
    { platform: "has no AAC decoder", aac: "", mp3: "maybe", fetched: ["/snd/snd-kit01.mp3"] },
    { platform: "has no MP3 decoder", aac: "maybe", mp3: "", fetched: ["/snd/snd-kit01.m4a"] },
    { platform: "answers no to both", aac: "", mp3: "", fetched: [...SPRITE_URLS] },
  ])("when the platform $platform, it fetches $fetched", async ({ aac, mp3, fetched }) => {
    const { spriteCandidates } = await start();
    expect(spriteCandidates(answers(aac, mp3))).toEqual(fetched);
  });

  it("tries every encoding when the platform cannot be asked", async () => {
    const { spriteCandidates } = await start();
    expect(
      spriteCandidates(() => {
        throw new Error("no media elements here");
      }),
    ).toEqual([...SPRITE_URLS]);
  });
});

describe("primeSoundOnFirstGesture", () => {
  it("creates and resumes the context and loads the sprite on the first press only", async () => {
    const { primeSoundOnFirstGesture } = await start();
    primeSoundOnFirstGesture();
    primeSoundOnFirstGesture();
    expect(FakeContext.instances).toHaveLength(0);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    await flush();
    expect(FakeContext.instances).toHaveLength(1);
    expect(FakeContext.instances[0].resume).toHaveBeenCalledTimes(1);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    window.dispatchEvent(new Event("pointerdown"));
    await flush();
    expect(FakeContext.instances[0].resume).toHaveBeenCalledTimes(1);
  });

  it("does nothing on the gesture while sound is off", async () => {
    const { primeSoundOnFirstGesture } = await start({ soundEnabled: false });
    primeSoundOnFirstGesture();
    window.dispatchEvent(new Event("pointerdown"));
    await flush();
    expect(FakeContext.instances).toHaveLength(0);
  });
});
