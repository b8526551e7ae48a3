// The organize route's view module: the page of client/planning/organize/.

export { default } from "./organize/OrganizePage";
