import { isDateOnlyInstant, localDayDifference, parseInstant } from "../localDays";

const SHORT_WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;
const SHORT_MONTHS = [
  "Jan",
  "Feb",
  "Mar",
  "Apr",
  "May",
  "Jun",
  "Jul",
  "Aug",
  "Sep",
  "Oct",
  "Nov",
  "Dec",
] as const;

/** A time of day on a 12-hour clock: "3pm", "9:30am", "12am" for midnight. */
export function clockLabel(date: Date): string {
  const hours = date.getHours();
  const minutes = date.getMinutes();
  const hour12 = hours % 12 === 0 ? 12 : hours % 12;
  const mm = minutes === 0 ? "" : `:${String(minutes).padStart(2, "0")}`;
  return `${hour12}${mm}${hours < 12 ? "am" : "pm"}`;
}

/**
 * The label of a due date relative to `now`: "Today", "Tomorrow", "Yesterday", a short weekday for
 * 2 to 6 days ahead, else day and short month ("8 Jul"); with a time, the time follows
 * ("Tomorrow 3pm", "Mon 9:30am").
 */
export function dueLabel(due: Date, hasTime: boolean, now: Date): string {
  const diff = localDayDifference(due, now);
  let day: string;
  if (diff === 0) day = "Today";
  else if (diff === 1) day = "Tomorrow";
  else if (diff === -1) day = "Yesterday";
  else if (diff >= 2 && diff <= 6) day = SHORT_WEEKDAYS[due.getDay()];
  else day = `${due.getDate()} ${SHORT_MONTHS[due.getMonth()]}`;
  return hasTime ? `${day} ${clockLabel(due)}` : day;
}

/**
 * The due label of a stored instant. A local time of exactly 23:59 or 00:00 is a date without a
 * time and shows none. An unreadable instant gives "".
 */
export function friendlyDueLabel(iso: string | null | undefined, now: Date = new Date()): string {
  const due = parseInstant(iso);
  if (!due) return "";
  return dueLabel(due, !isDateOnlyInstant(due), now);
}
