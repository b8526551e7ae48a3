// The page of the features the application does not offer (quotes, routines, workflows, habits,
// journal): a lock badge "Coming Soon", the feature's title and a short note. Those routes load
// no data.

import { Lock } from "lucide-react";
import { Badge } from "../../ui";

export function ComingSoon({ title }: { title: string }) {
  return (
    <section className="frame-coming-soon" role="status">
      <Badge tone="accent" icon={Lock}>
        Coming Soon
      </Badge>
      <h1>{title}</h1>
      <p>This feature is being polished and will be available soon. Thanks for your patience!</p>
    </section>
  );
}
