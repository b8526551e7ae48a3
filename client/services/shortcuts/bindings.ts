// The effective shortcut of every action: its default with the user's overrides laid over it
// (the settings hold only the overrides), which key press runs which action, and clashes.

import { SHORTCUT_ACTIONS, type ShortcutActionId } from "./shortcutActions";

export type Bindings = Record<ShortcutActionId, string>;

export function resolveBindings(overrides: Readonly<Record<string, string>>): Bindings {
  const out = {} as Bindings;
  for (const action of SHORTCUT_ACTIONS) {
    const override = overrides[action.id];
    out[action.id] = typeof override === "string" ? override : action.defaultCombo;
  }
  return out;
}

/**
 * Combination → action for the global handler: every action but the palette (it listens on its
 * own), empty combinations left out. Where two share one, an action the user rebound to it wins
 * over one that has it by default (binding "search" to "d" makes "d" search); otherwise the later
 * in the table wins.
 */
export function shortcutMap(
  bindings: Bindings,
  overrides: Readonly<Record<string, string>> = {},
): Map<string, ShortcutActionId> {
  const map = new Map<string, ShortcutActionId>();
  const rebound = (id: ShortcutActionId) => typeof overrides[id] === "string";
  for (const action of SHORTCUT_ACTIONS) {
    const combo = bindings[action.id];
    if (action.id === "command-palette" || !combo) continue;
    const holder = map.get(combo);
    if (holder && rebound(holder) && !rebound(action.id)) continue;
    map.set(combo, action.id);
  }
  return map;
}

/** The actions whose combination another action has too. */
export function clashingActions(bindings: Bindings): Set<ShortcutActionId> {
  const byCombo = new Map<string, ShortcutActionId[]>();
  for (const action of SHORTCUT_ACTIONS) {
    const combo = bindings[action.id];
    if (!combo) continue;
    byCombo.set(combo, [...(byCombo.get(combo) ?? []), action.id]);
  }
  return new Set([...byCombo.values()].filter((ids) => ids.length > 1).flat());
}
