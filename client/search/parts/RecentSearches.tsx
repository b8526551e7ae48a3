// The recent searches, while no query is committed: a card with "Clear" and one chip per term;
// a chip searches for its term again, its small button removes just that term.

import { Clock, X } from "lucide-react";
import { Button, Icon } from "../../ui";

export interface RecentSearchesProps {
  terms: readonly string[];
  onSearch(term: string): void;
  onRemove(term: string): void;
  onClear(): void;
}

export function RecentSearches({ terms, onSearch, onRemove, onClear }: RecentSearchesProps) {
  if (terms.length === 0) return null;
  return (
    <section className="sr-recents ui-card" aria-labelledby="sr-recents-title">
      <div className="sr-recents__head">
        <h2 id="sr-recents-title" className="sr-recents__title">
          Recent searches
        </h2>
        <Button variant="ghost" size="sm" onClick={onClear}>
          Clear
        </Button>
      </div>
      <ul className="sr-recents__chips">
        {terms.map((term) => (
          <li key={term} className="sr-chip">
            <button type="button" className="sr-chip__term" onClick={() => onSearch(term)}>
              <Icon icon={Clock} size={14} />
              <span>{term}</span>
            </button>
            <button
              type="button"
              className="sr-chip__remove"
              aria-label={`Remove ${term} from recent searches`}
              onClick={() => onRemove(term)}
            >
              <Icon icon={X} size={12} />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
