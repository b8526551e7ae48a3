// What a filter shows instead of its list: skeleton rows while loading, and the all-clear empty
// state (an illustration, the filter's title and hint) when nothing matches.

import type { FilterDef } from "./filterDefs";

const SKELETON_ROWS = 5;

export function FilterSkeleton() {
  return (
    <div className="fp-skeleton" aria-busy="true" aria-label="Loading tasks">
      {Array.from({ length: SKELETON_ROWS }, (_, index) => (
        <div key={index} className="fp-skeleton__row">
          <span className="fp-skeleton__check" />
          <span className="fp-skeleton__line" style={{ width: `${64 - ((index * 17) % 30)}%` }} />
        </div>
      ))}
    </div>
  );
}

/** A calm all-clear picture: a ticked circle on a soft disc with a few sparkles. */
function AllClear() {
  return (
    <svg className="fp-empty__art" viewBox="0 0 120 96" aria-hidden="true" focusable="false">
      <circle cx="60" cy="50" r="38" className="fp-empty__disc" />
      <circle cx="60" cy="50" r="22" className="fp-empty__ring" />
      <path d="M50 50.5l7 7 14-15" className="fp-empty__tick" />
      <path d="M20 22v8M16 26h8" className="fp-empty__spark" />
      <path d="M100 14v6M97 17h6" className="fp-empty__spark" />
      <circle cx="104" cy="70" r="2.5" className="fp-empty__dot" />
      <circle cx="14" cy="66" r="2" className="fp-empty__dot" />
    </svg>
  );
}

export function FilterEmpty({ def }: { def: FilterDef }) {
  return (
    <div className="fp-empty" role="status">
      <AllClear />
      <h2 className="fp-empty__title">{def.emptyTitle}</h2>
      <p className="fp-empty__hint">{def.emptyHint}</p>
    </div>
  );
}
