// The app-wide request to open the quick-add composer (handled by the quick-add sheet).

export const NEW_TASK_EVENT = "tuvo:new-task";

export function requestNewTask(): void {
  window.dispatchEvent(new Event(NEW_TASK_EVENT));
}
