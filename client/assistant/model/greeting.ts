// The welcome the panel shows the first time it opens in a run: by first name and the hour.

export interface GreetedUser {
  displayName?: string | null;
  email?: string | null;
}

/** The first word of the display name; else the e-mail's local part up to ".", "_" or "-". */
export function firstNameOf(user: GreetedUser | null | undefined): string {
  const name = user?.displayName?.trim();
  if (name) return name.split(/\s+/)[0];
  const local = (user?.email ?? "").split("@")[0].split(/[._-]/)[0];
  if (local) return local[0].toUpperCase() + local.slice(1);
  return "there";
}

export const GREETING_FOLLOW_UP =
  "I'm **Tuvo**, your task sidekick. Ask me anything, or tell me to set up a list, a board, or a whole workflow — I'll do it for you.";

function salutation(name: string, hour: number): string {
  if (hour < 5)
    return `Hi ${name} — burning the midnight oil, I see. I'm impressed, and I'm right here whenever you need me.`;
  if (hour < 7) return `Hi ${name} — wow, you're up early! Let's get a head start on the day. ☀️`;
  if (hour < 12) return `Good morning, ${name}! Hope your day's off to a great start.`;
  if (hour < 17) return `Good afternoon, ${name}! Hope your day's going well.`;
  if (hour < 21) return `Good evening, ${name}! Hope you had a good one.`;
  if (hour < 23) return `Hi ${name} — winding down for the evening? Let's tidy up the loose ends.`;
  return `Hi ${name} — it's getting late! I'm still here if there's one last thing on your mind.`;
}

export function tuvoGreeting(user: GreetedUser | null | undefined, now = new Date()): string {
  return `${salutation(firstNameOf(user), now.getHours())}\n\n${GREETING_FOLLOW_UP}`;
}
