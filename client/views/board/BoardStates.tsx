// The board before it is known (columns of placeholder cards) and the board without tasks.

import { Columns3 } from "lucide-react";
import type { TaskScope } from "../../protocol";
import { Icon } from "../../ui";

const SKELETON = [3, 2, 4, 1];

export function BoardSkeleton() {
  return (
    <div className="bd-board bd-board--skeleton" aria-busy="true" aria-label="Loading the board">
      {SKELETON.map((cards, index) => (
        <div key={index} className="bd-column bd-column--skeleton">
          <div className="bd-column__head">
            <span className="bd-skeleton bd-skeleton--label" />
          </div>
          <div className="bd-cards">
            {Array.from({ length: cards }, (_, card) => (
              <div key={card} className="bd-card bd-card--skeleton">
                <span
                  className="bd-skeleton"
                  style={{ width: `${78 - ((card * 23 + index * 11) % 40)}%` }}
                />
                <span className="bd-skeleton bd-skeleton--short" />
              </div>
            ))}
          </div>
        </div>
      ))}
    </div>
  );
}

export function emptyBoardHint(scope: TaskScope): string {
  return scope === "list"
    ? "Add tasks to this list and they’ll show up here."
    : "No tasks in this list or any of its nested lists yet.";
}

export function BoardEmpty({ scope }: { scope: TaskScope }) {
  return (
    <div className="bd-empty">
      <span className="bd-empty__glyph">
        <Icon icon={Columns3} size={26} />
      </span>
      <h2 className="bd-empty__title">This board is empty</h2>
      <p className="bd-empty__hint">{emptyBoardHint(scope)}</p>
    </div>
  );
}
