import type { RecurrenceRule } from "../../protocol/records";

const UNITS: Readonly<Record<RecurrenceRule["freq"], { letter: string; word: string }>> = {
  day: { letter: "d", word: "day" },
  week: { letter: "w", word: "week" },
  month: { letter: "mo", word: "month" },
  year: { letter: "y", word: "year" },
};

export interface RepeatTexts {
  /** "3d", "2w", "1mo"; "+3d" when counted from completion. */
  short: string;
  /** "Repeats every day", "Repeats every 2 weeks", "Repeats 3 days after each completion". */
  long: string;
}

/** The texts of a repeat rule; null for a rule whose unit is unknown. */
export function repeatTexts(
  rule: Pick<RecurrenceRule, "freq" | "interval"> & { mode?: string },
): RepeatTexts | null {
  const unit = Object.hasOwn(UNITS, rule.freq) ? UNITS[rule.freq] : null;
  if (!unit) return null;
  const n = Number.isInteger(rule.interval) && rule.interval >= 1 ? rule.interval : 1;
  const fromCompletion = rule.mode === "afterCompletion";
  const word = n === 1 ? unit.word : `${unit.word}s`;
  return {
    short: `${fromCompletion ? "+" : ""}${n}${unit.letter}`,
    long: fromCompletion
      ? `Repeats ${n} ${word} after each completion`
      : n === 1
        ? `Repeats every ${word}`
        : `Repeats every ${n} ${word}`,
  };
}
