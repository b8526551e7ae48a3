// The daily rituals (see CONTEXT.md).

export { PlanMyDayDialog } from "./PlanMyDayDialog";
export { RitualButtons } from "./RitualButtons";
export { ShutdownDialog } from "./ShutdownDialog";
