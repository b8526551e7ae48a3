// Search: suggestions while typing and the full results.

import { qs, request } from "../request";

export const searchEndpoints = {
  /** Suggestions for the trimmed text. */
  searchSuggest: <T = unknown>(text: string) =>
    request<T>("GET", `/search/suggest${qs({ q: text.trim() })}`),
  searchResults: <T = unknown>(q: string) => request<T>("GET", `/search/results${qs({ q })}`),
};
