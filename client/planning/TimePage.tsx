// The time route's view module: the page of client/planning/time/.

export { default } from "./time/TimePage";
