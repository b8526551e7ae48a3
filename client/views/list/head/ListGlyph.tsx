// A list's icon: an emoji ("emoji:" prefix, or a bare emoji from older data), a glyph of the pack
// ("pack:lucide:" and a name), else the folder glyph.

import {
  BatteryMedium,
  Bell,
  BookOpen,
  Briefcase,
  Calendar,
  Check,
  Circle,
  Clock,
  Cloud,
  Code,
  Coffee,
  Columns3,
  Flag,
  Flame,
  Folder,
  Heart,
  Home,
  Inbox,
  LayoutDashboard,
  Leaf,
  List,
  Music,
  Quote,
  Rocket,
  Shuffle,
  Sparkles,
  Star,
  Target,
  TrendingUp,
  Zap,
  type LucideIcon,
} from "lucide-react";
import { Icon } from "../../../ui";

const PACK: Readonly<Record<string, LucideIcon | undefined>> = {
  folder: Folder,
  briefcase: Briefcase,
  list: List,
  inbox: Inbox,
  calendar: Calendar,
  clock: Clock,
  check: Check,
  star: Star,
  heart: Heart,
  flag: Flag,
  target: Target,
  zap: Zap,
  flame: Flame,
  sparkles: Sparkles,
  trending: TrendingUp,
  home: Home,
  book: BookOpen,
  rocket: Rocket,
  coffee: Coffee,
  music: Music,
  code: Code,
  leaf: Leaf,
  cloud: Cloud,
  bell: Bell,
  battery: BatteryMedium,
  shuffle: Shuffle,
  quote: Quote,
  dashboard: LayoutDashboard,
  columns: Columns3,
  circle: Circle,
};

export type ListIcon =
  { kind: "emoji"; emoji: string } | { kind: "glyph"; icon: LucideIcon } | null;

const EMOJI = /\p{Extended_Pictographic}/u;

/** Reads a stored icon value; unknown glyph names and empty values are no icon. */
export function readListIcon(value: string | null | undefined): ListIcon {
  const text = value?.trim() ?? "";
  if (!text) return null;
  if (text.startsWith("emoji:")) {
    const emoji = text.slice("emoji:".length).trim();
    return emoji ? { kind: "emoji", emoji } : null;
  }
  if (text.startsWith("pack:lucide:")) {
    const name = text.slice("pack:lucide:".length);
    const icon = Object.hasOwn(PACK, name) ? PACK[name] : undefined;
    return icon ? { kind: "glyph", icon } : null;
  }
  return EMOJI.test(text) ? { kind: "emoji", emoji: text } : null;
}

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
