// Action sounds: short clips of one audio sprite, played through the Web Audio API. Nothing here
// ever raises an error into the action that asked for a sound; without audio the app is silent.

import { getSetting } from "./settingsStore";
import { CLIPS, SOUNDS, SPRITE_URLS, type ClipName, type SoundName } from "./soundSprite";

export type { SoundName } from "./soundSprite";

type AudioContextCtor = new () => AudioContext;

let context: AudioContext | null = null;
let unsupported = false;
let sprite: AudioBuffer | null = null;
let loading: Promise<AudioBuffer | null> | null = null;
let primed = false;

function contextCtor(): AudioContextCtor | undefined {
  if (typeof window === "undefined") return undefined;
  const w = window as Window & {
    AudioContext?: AudioContextCtor;
    webkitAudioContext?: AudioContextCtor;
  };
  return w.AudioContext ?? w.webkitAudioContext;
}

/** The audio context, created on first use; null for the rest of the run without audio. */
function audio(): AudioContext | null {
  if (unsupported) return null;
  if (context) return context;
  const Ctor = contextCtor();
  if (!Ctor) {
    unsupported = true;
    return null;
  }
  try {
    context = new Ctor();
  } catch {
    unsupported = true;
    return null;
  }
  return context;
}

async function decode(ctx: AudioContext, url: string): Promise<AudioBuffer> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return ctx.decodeAudioData(await response.arrayBuffer());
}

/** The media type of each encoding of the sprite, as the platform's players are asked about it. */
const SPRITE_TYPES: Record<string, string> = {
  m4a: 'audio/mp4; codecs="mp4a.40.2"',
  mp3: "audio/mpeg",
};

/**
 * The encodings worth fetching, in order: those the platform says it can play. A platform
 * without an AAC decoder (a desktop whose media framework lacks the plug-in) then goes straight
 * to the MP3 instead of handing its media stack a file it cannot decode. When the platform
 * answers "no" to every one (or cannot be asked), every encoding is tried as before.
 */
export function spriteCandidates(canPlay: (type: string) => string = askPlatform): string[] {
  const playable = SPRITE_URLS.filter((url) => {
    const type = SPRITE_TYPES[url.slice(url.lastIndexOf(".") + 1)];
    try {
      return type === undefined || canPlay(type) !== "";
    } catch {
      return true;
    }
  });
  return playable.length > 0 ? playable : [...SPRITE_URLS];
}

function askPlatform(type: string): string {
  return typeof document === "undefined" ? "" : document.createElement("audio").canPlayType(type);
}

/** Loads the sprite once (concurrent callers share the load): AAC first, then MP3. */
function loadSprite(ctx: AudioContext): Promise<AudioBuffer | null> {
  if (sprite) return Promise.resolve(sprite);
  loading ??= (async () => {
    for (const url of spriteCandidates()) {
      try {
        sprite = await decode(ctx, url);
        return sprite;
      } catch {
        // Try the next format.
      }
    }
    unsupported = true;
    return null;
  })();
  return loading;
}

function pickClip(clip: ClipName | readonly ClipName[]): ClipName {
  if (typeof clip === "string") return clip;
  return clip[Math.min(clip.length - 1, Math.floor(Math.random() * clip.length))];
}

function resume(ctx: AudioContext): void {
  if (ctx.state === "suspended") ctx.resume().catch(() => {});
}

function play(ctx: AudioContext, buffer: AudioBuffer, name: SoundName): void {
  resume(ctx);
  const sound = SOUNDS[name];
  const [start, end] = CLIPS[pickClip(sound.clip)];
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  const gain = ctx.createGain();
  gain.gain.value = sound.gain;
  source.connect(gain);
  gain.connect(ctx.destination);
  source.start(0, start, end - start);
}

function isSoundName(name: string): name is SoundName {
  return Object.prototype.hasOwnProperty.call(SOUNDS, name);
}

/** Plays a named sound when sound is on and the window is visible. */
export function playSound(name: SoundName): void {
  try {
    if (!getSetting("soundEnabled")) return;
    if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
    if (!isSoundName(name)) return;
    const ctx = audio();
    if (!ctx) return;
    if (sprite) {
      play(ctx, sprite, name);
      return;
    }
    loadSprite(ctx)
      .then((buffer) => {
        if (buffer) play(ctx, buffer, name);
      })
      .catch(() => {});
  } catch {
    // Silent by design.
  }
}

/**
 * Warms the sound engine on the first pointer or key press, so the first real action sound
 * plays without delay (browsers only let audio start after a gesture).
 */
export function primeSoundOnFirstGesture(): void {
  if (primed || typeof window === "undefined") return;
  primed = true;
  const onGesture = (): void => {
    window.removeEventListener("pointerdown", onGesture, true);
    window.removeEventListener("keydown", onGesture, true);
    try {
      if (!getSetting("soundEnabled")) return;
      const ctx = audio();
      if (!ctx) return;
      resume(ctx);
      loadSprite(ctx).catch(() => {});
    } catch {
      // Silent by design.
    }
  };
  window.addEventListener("pointerdown", onGesture, true);
  window.addEventListener("keydown", onGesture, true);
}

/** Forgets the context, sprite and priming; for tests. */
export function resetSoundForTest(): void {
  context = null;
  unsupported = false;
  sprite = null;
  loading = null;
  primed = false;
}
