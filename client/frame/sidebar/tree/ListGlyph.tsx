// A list's glyph in the tree: its own icon (an emoji, or a glyph of the icon pack), else the
// folder glyph for a folder, the flag for a project, and a small dot in the list's colour
// otherwise.

import { Folder, Flag } from "lucide-react";
import type { ListNode } from "../../../protocol";
import { Icon } from "../../../ui";
import { readListIcon } from "../../../tasks/listIcon";

type GlyphList = Pick<ListNode, "icon" | "color" | "isFolder" | "isProject"> & {
  children: readonly unknown[];
};

export function ListGlyph({ list, size = 16 }: { list: GlyphList; size?: number }) {
  const own = readListIcon(list.icon);
  const color = list.color ?? undefined;
  if (own?.kind === "emoji") {
    return (
      <span className="sb-glyph sb-glyph--emoji" aria-hidden="true">
        {own.emoji}
      </span>
    );
  }
  const folder = list.isFolder || list.children.length > 0;
  const glyph = own?.icon ?? (folder ? Folder : list.isProject ? Flag : null);
  if (!glyph) {
    return (
      <span className="sb-glyph" aria-hidden="true">
        <span className="sb-glyph__dot" style={color ? { background: color } : undefined} />
      </span>
    );
  }
  return (
    <span className="sb-glyph" style={color ? { color } : undefined} aria-hidden="true">
      <Icon icon={glyph} size={size} />
    </span>
  );
}
