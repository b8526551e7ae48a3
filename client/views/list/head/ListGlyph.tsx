// A list's icon: an emoji ("emoji:" prefix, or a bare emoji from older data), a glyph of the pack
// ("pack:lucide:" and a name), else the folder glyph.

import { Folder } from "lucide-react";
import { readListIcon } from "../../../tasks/listIcon";
import { Icon } from "../../../ui";

export function ListGlyph({
  icon,
  color,
  size = 20,
}: {
  icon: string | null | undefined;
  color?: string | null;
  size?: number;
}) {
  const read = readListIcon(icon);
  if (read?.kind === "emoji") {
    return (
      <span className="lv-glyph lv-glyph--emoji" style={{ fontSize: size }} aria-hidden="true">
        {read.emoji}
      </span>
    );
  }
  return (
    <span className="lv-glyph" style={color ? { color } : undefined} aria-hidden="true">
      <Icon icon={read ? read.icon : Folder} size={size} />
    </span>
  );
}
