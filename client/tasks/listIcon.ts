// Reads a list's stored icon: "emoji:" and an emoji, a bare emoji (older data), or "pack:lucide:"
// and a glyph name of the pack. An empty value or an unknown glyph name is no icon.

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

const PACK: Readonly<Record<string, LucideIcon>> = {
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

export type ListIcon = { kind: "emoji"; emoji: string } | { kind: "glyph"; icon: LucideIcon };

const EMOJI = /\p{Extended_Pictographic}/u;

export function readListIcon(value: string | null | undefined): ListIcon | null {
  const text = value?.trim() ?? "";
  if (!text) return null;
  if (text.startsWith("emoji:")) {
    const emoji = text.slice("emoji:".length).trim();
    return emoji ? { kind: "emoji", emoji } : null;
  }
  if (text.startsWith("pack:lucide:")) {
    const name = text.slice("pack:lucide:".length);
    return Object.hasOwn(PACK, name) ? { kind: "glyph", icon: PACK[name] } : null;
  }
  return EMOJI.test(text) ? { kind: "emoji", emoji: text } : null;
}
