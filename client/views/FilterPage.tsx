// The smart-filter route's view module: the filter page of client/views/filters/.

export { default } from "./filters/FilterPage";
