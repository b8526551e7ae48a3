// The action-sound sprite and the named sounds. The clips sit at fixed offsets (seconds) of one
// audio file, made by scripts/make-sounds; this table and that script agree on every offset.

export const SPRITE_URLS = ["/snd/snd-kit01.m4a", "/snd/snd-kit01.mp3"] as const;

export const CLIPS = {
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
} as const satisfies Record<string, readonly [number, number]>;

export type ClipName = keyof typeof CLIPS;

export interface SoundDef {
  /** One clip, or several of which one is picked at random each time. */
  clip: ClipName | readonly ClipName[];
  gain: number;
}

export const SOUNDS = {
  complete: { clip: "toggle_on", gain: 0.9 },
  uncomplete: { clip: "toggle_off", gain: 0.7 },
  create: { clip: "transition_up", gain: 0.95 },
  delete: { clip: "caution", gain: 0.6 },
  move: { clip: ["swipe_01", "swipe_02", "swipe_03", "swipe_04", "swipe_05"], gain: 0.7 },
  select: { clip: "select", gain: 0.7 },
  notification: { clip: "notification", gain: 0.8 },
  celebrate: { clip: "celebration", gain: 0.9 },
  error: { clip: "caution", gain: 0.7 },
} as const satisfies Record<string, SoundDef>;

export type SoundName = keyof typeof SOUNDS;
