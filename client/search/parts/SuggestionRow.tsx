// One suggestion as the search box's drop-down and the command palette show it: its kind's
// icon, the label and, at the right, the hint.

import type { SearchSuggestion } from "../../protocol";
import { Icon } from "../../ui";
import { suggestionIcon } from "../model/kinds";
import "./rows.css";

export function SuggestionRowContent({ suggestion }: { suggestion: SearchSuggestion }) {
  return (
    <>
      <Icon icon={suggestionIcon(suggestion)} size={16} className="sr-row__icon" />
      <span className="sr-row__label">{suggestion.label}</span>
      {suggestion.hint && <span className="sr-row__hint">{suggestion.hint}</span>}
    </>
  );
}
