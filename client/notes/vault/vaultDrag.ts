// Dragging in the vault: what is dragged (a note or a folder), the drop zones (a folder's box,
// or the top level while a drag runs), and the rule that the deepest zone under the pointer
// claims the drop, never a zone that refuses what is dragged.

import { pointerWithin, type CollisionDetection } from "@dnd-kit/core";
import { acceptsFolder } from "../model/vault";

export type Dragged =
  { kind: "note"; id: string; folder: string } | { kind: "folder"; path: string };

export interface ZoneData {
  /** The folder path the zone files into ("" = top level). */
  path: string;
  depth: number;
}

export const zoneId = (path: string) => `zone:${path}`;

export function accepts(dragged: Dragged | null, path: string): boolean {
  return dragged?.kind !== "folder" || acceptsFolder(dragged.path, path);
}

/** Among the zones under the pointer that accept the drag, the deepest. */
export const deepestZone: CollisionDetection = (args) => {
  const dragged = args.active.data.current as Dragged | undefined;
  const hits = pointerWithin(args).filter((hit) => {
    const zone = args.droppableContainers.find((c) => c.id === hit.id)?.data.current as
      ZoneData | undefined;
    return zone !== undefined && accepts(dragged ?? null, zone.path);
  });
  const depth = (id: string | number) =>
    (args.droppableContainers.find((c) => c.id === id)?.data.current as ZoneData).depth;
  hits.sort((a, b) => depth(b.id) - depth(a.id));
  return hits.slice(0, 1);
};
