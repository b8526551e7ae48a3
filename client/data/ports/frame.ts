// What the data layer uses from the application frame's services: error toasts and the idle
// work queue. One import site, so the frame's modules can move without touching the data layer.

export { toastError } from "../../services/toasts";
export { IdlePriority, runWhenIdle } from "../../services/idle";
