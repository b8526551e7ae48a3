// The celebration of a result reaching 100: sixteen pieces in seven colours bursting outwards
// around the mark for 1.5 s.

const COLOURS = ["#f43f5e", "#f59e0b", "#10b981", "#3b82f6", "#8b5cf6", "#ec4899", "#14b8a6"];
const PIECES = 16;

export function Confetti() {
  return (
    <span className="gl-confetti" aria-hidden="true">
      {Array.from({ length: PIECES }, (_, i) => (
        <span
          key={i}
          className="gl-confetti__piece"
          style={
            {
              "--angle": `${(i / PIECES) * 360}deg`,
              "--distance": `${24 + (i % 4) * 9}px`,
              "--delay": `${(i % 3) * 30}ms`,
              background: COLOURS[i % COLOURS.length],
            } as React.CSSProperties
          }
        />
      ))}
    </span>
  );
}
