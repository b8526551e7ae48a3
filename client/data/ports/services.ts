// What the data layer uses from the services: toasts, the idle work queue and the action sounds.
// The one place data/ imports services/ (the lint rule holds the rest of data/ to it).

export { toast, toastError } from "../../services/toasts";
export { IdlePriority, runWhenIdle } from "../../services/idle";
export { playSound, type SoundName } from "../../services/settings";
