// The starter chips: what each sends.

export const STARTERS: readonly { label: string; message: string }[] = [
  {
    label: "Plan my day",
    message: "Plan my day for me based on what I have due and in progress.",
  },
  {
    label: "What should I do now?",
    message: "What should I get started on right now, based on all my tasks?",
  },
  { label: "Set up a Kanban board", message: "Set up a Kanban board for a new project." },
  {
    label: "Start a reading list",
    message: 'Make a list called "Reading" with a few book suggestions.',
  },
];

export const STARTERS_INTRO =
  "Hi! I'm Tuvo. Ask me anything, or tell me to set up a list, a board, or a whole workflow — I'll do it for you.";
