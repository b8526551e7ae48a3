// The list route's view module: the list page of client/views/list/.

export { default } from "./list/ListPage";
