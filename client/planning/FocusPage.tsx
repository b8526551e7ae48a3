// The next-actions route's view module: the page of client/planning/focus/.

export { default } from "./focus/FocusPage";
