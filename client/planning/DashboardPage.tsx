// The dashboard route's view module: the page of client/planning/dashboard/.

export { default } from "./dashboard/DashboardPage";
